#include "UI/wx/MessageBox.h"

#include "Common/Product.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"

#include <wx/button.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
constexpr int iconSize = 32;
constexpr int widestText = 520;
constexpr int captionRoom = 110; // Beside a caption's text: the window's icon and its three buttons.

struct eKindLook
{
    const char* icon;
    const char* accessibleName;
};

// In the order of eMessageBox::eKind.
constexpr eKindLook looks[] = {
    {"error", "Error"},
    {"warning", "Warning"},
    {"help", "Question"},
    {"information", "Information"},
};

// The label of the button at that index of eMessage::labels, else the toolkit's own.
wxString labelOf(const eMessage& message, size_t index, int standardId)
{
    return index < message.labels.size() ? message.labels[index] : wxGetStockLabel(standardId);
}

wxBitmapBundle iconOf(const char* name, int size)
{
    if (theIconLibrary)
        return theIconLibrary->getBundle(name, size);
    // Start-up may have something to say before it has built the library, such as that a settings file is damaged.
    return eIconLibrary{}.getBundle(name, size);
}

wxString captionOf(const eMessage& message)
{
    return message.caption.empty() ? wxString{theAppTitle} : message.caption;
}

// A text taller than the screen has room for goes into a window of its own that scrolls, so that the buttons stay on
// the screen and every line can still be read. `excess` is how much taller the box would be than the screen allows.
void scrollText(wxWindow* box, wxSizer* body, wxStaticText* text, int excess)
{
    const wxSize whole = text->GetBestSize();
    auto* scroller = new wxScrolledWindow(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    body->Detach(text);
    body->Add(scroller, wxSizerFlags(1).CentreVertical());
    text->Reparent(scroller);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(text);
    scroller->SetSizer(inner);
    scroller->SetScrollRate(0, text->GetCharHeight());
    const int bar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, scroller), 0);
    scroller->SetMinSize({whole.x + bar, std::max(whole.y - excess, 3 * text->GetCharHeight())});
    scroller->FitInside();
}
}

eMessageBox::eKind eMessageBox::kindOf(long style)
{
    if (style & wxICON_ERROR)
        return eKind::error;
    if (style & wxICON_WARNING)
        return eKind::warning;
    if (style & wxICON_QUESTION)
        return eKind::question;
    if (style & wxICON_INFORMATION)
        return eKind::information;
    return style & wxYES ? eKind::question : eKind::information;
}

int eMessageBox::answerOf(int buttonId, long style)
{
    switch (buttonId)
    {
    case wxID_OK: return wxOK;
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    default: return style & wxCANCEL ? wxCANCEL : style & wxNO ? wxNO : wxOK;
    }
}

eMessageBox::eMessageBox(wxWindow* parent, const eMessage& message)
    : wxDialog(parent, wxID_ANY, captionOf(message), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | (parent ? 0 : wxSTAY_ON_TOP)),
      m_text(message.text), m_kind(kindOf(message.style)), m_style(message.style)
{
    // Without a parent it has no program's icon to take over.
    if (!parent)
    {
        wxIconBundle icons;
        for (const int size : {16, 32, 64})
            icons.AddIcon(iconOf("vellix", size).GetIcon({size, size}));
        SetIcons(icons);
    }
    const eKindLook& look = looks[static_cast<int>(m_kind)];
    auto* icon = new wxStaticBitmap(this, wxID_ANY, iconOf(look.icon, dpiScaleX(iconSize)));
    icon->SetName(look.accessibleName);
    auto* text = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(message.text));
    text->Wrap(dpiScaleX(widestText));

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(icon, wxSizerFlags().Top().TripleBorder(wxRIGHT));
    body->Add(text, wxSizerFlags(1).CentreVertical());

    // The order of the buttons is the desktop's, as in its own dialogs.
    const long style = message.style & wxYES ? message.style : message.style | wxOK;
    auto* buttons = new wxStdDialogButtonSizer;
    const auto add = [&](int id, size_t labelIndex) {
        auto* button = new wxButton(this, id, labelOf(message, labelIndex, id));
        buttons->AddButton(button);
        return button;
    };
    wxButton* affirmative = style & wxYES ? add(wxID_YES, 0) : add(wxID_OK, 0);
    wxButton* negative = style & wxYES && style & wxNO ? add(wxID_NO, 1) : nullptr;
    // The dialog ends by itself only at its affirmative and its escape button, and the escape is Cancel where there
    // is one.
    if (negative)
        negative->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_NO); });
    wxButton* cancel = style & wxCANCEL ? add(wxID_CANCEL, style & wxYES ? 2 : 1) : nullptr;
    buttons->Realize();

    wxButton* chosen = affirmative;
    if (style & wxNO_DEFAULT && negative)
        chosen = negative;
    else if (style & wxCANCEL_DEFAULT && cancel)
        chosen = cancel;
    chosen->SetDefault();
    chosen->SetFocus();
    SetAffirmativeId(affirmative->GetId());
    SetEscapeId(cancel ? wxID_CANCEL : negative ? wxID_NO : affirmative->GetId());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(body, wxSizerFlags(1).Expand().TripleBorder(wxLEFT | wxRIGHT | wxTOP));
    sizer->Add(buttons, wxSizerFlags().Expand().DoubleBorder(wxALL));
    // The window manager cuts a caption that is wider than the box, as in "Ab...nt" for a short message.
    const wxFont captionFont = GetFont().Bold();
    int captionWidth = 0;
    GetTextExtent(GetTitle(), &captionWidth, nullptr, nullptr, nullptr, &captionFont);
    sizer->SetMinSize(captionWidth + dpiScaleX(captionRoom), -1);
    SetSizerAndFit(sizer);
    if (const int excess = sizer->GetMinSize().y - getClientAreaLimit().y; excess > 0)
    {
        scrollText(this, body, text, excess);
        sizer->SetSizeHints(this);
    }
    setClampedSizeCentred(this, GetClientSize().x, GetClientSize().y);
}
