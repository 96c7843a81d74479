#include "UI/Properties/CanbusIDProperty.h"

#include "UI/Properties/PropertyRows.h"

#include <wx/choice.h>
#include <wx/spinctrl.h>

namespace
{
constexpr long extendedFlag = 0x20000000;
constexpr int extendedMask = 0x1FFFFFFF;
constexpr int standardMask = 0x7FF;
constexpr int extendedPosition = 1;

void showIdentifier(long word, wxWindow* spin, wxWindow* kind)
{
    static_cast<wxSpinCtrl*>(spin)->SetValue(static_cast<int>(word & extendedMask));
    static_cast<wxChoice*>(kind)->SetSelection((word & extendedFlag) != 0 ? extendedPosition : 0);
}
}

wxString wxCanbusIDProperty::ValueToString(wxVariant& value, int) const
{
    const long word = value.GetLong();
    return wxString::Format((word & extendedFlag) != 0 ? "0x%07X   Extended" : "0x%03X   Standard",
                            static_cast<unsigned>(word & extendedMask));
}

const wxPGEditor* wxCanbusIDProperty::DoGetEditorClass() const
{
    return registeredEditor<wxCanbusIDEditor>();
}

wxPGWindowList wxCanbusIDEditor::CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& position,
                                                const wxSize& size) const
{
    auto* spin =
        new wxSpinCtrl{grid->GetPanel(), wxID_ANY, {}, position, wxDefaultSize, wxSP_ARROW_KEYS, 0, extendedMask};
    spin->SetBase(16);
    auto* kind = new wxChoice{grid->GetPanel(), wxID_ANY};
    kind->Append(std::vector<wxString>{"Standard", "Extended"});
    showIdentifier(property->GetValue().GetLong(), spin, kind);

    const int kindWidth = kind->GetBestSize().x;
    const int height = std::max(size.y, spin->GetBestSize().y); // GTK's may be higher than a row.
    const int top = position.y + (size.y - height) / 2;
    spin->SetSize(position.x, top, size.x - kindWidth, height);
    kind->SetSize(position.x + size.x - kindWidth, top, kindWidth, height);
    return {spin, kind};
}

void wxCanbusIDEditor::UpdateControl(wxPGProperty* property, wxWindow* control) const
{
    if (wxWindow* kind = property->GetGrid()->GetEditorControlSecondary())
        showIdentifier(property->GetValue().GetLong(), control, kind);
}

bool wxCanbusIDEditor::OnEvent(wxPropertyGrid* grid, wxPGProperty*, wxWindow*, wxEvent& event) const
{
    // A text that is being typed is taken over when the edit is committed.
    if (event.GetEventType() == wxEVT_TEXT)
        grid->EditorsValueWasModified();
    return event.GetEventType() == wxEVT_SPINCTRL || event.GetEventType() == wxEVT_CHOICE;
}

bool wxCanbusIDEditor::GetValueFromControl(wxVariant& variant, wxPGProperty* property, wxWindow* control) const
{
    const int identifier = static_cast<wxSpinCtrl*>(control)->GetValue();
    const auto* kind = static_cast<wxChoice*>(property->GetGrid()->GetEditorControlSecondary());
    const long word = kind->GetSelection() == extendedPosition ? (identifier & extendedMask) | extendedFlag
                                                               : identifier & standardMask;
    variant = word;
    return word != property->GetValue().GetLong();
}
