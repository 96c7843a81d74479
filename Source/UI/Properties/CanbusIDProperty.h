// The property-grid row of a CAN identifier: one integer, in which bit 29 marks an extended identifier.
#pragma once

#include <wx/propgrid/propgrid.h>

#include <wx/propgrid/editors.h>

class wxCanbusIDProperty : public wxIntProperty
{
public:
    using wxIntProperty::wxIntProperty;

    wxString ValueToString(wxVariant& value, int flags) const override;
    const wxPGEditor* DoGetEditorClass() const override;
    wxValidator* DoGetValidator() const override { return nullptr; }
};

// A hexadecimal spin control for the identifier, and beside it the choice of its kind.
class wxCanbusIDEditor : public wxPGEditor
{
public:
    wxString GetName() const override { return "CanbusIDEditor"; }
    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& position,
                                  const wxSize& size) const override;
    void UpdateControl(wxPGProperty* property, wxWindow* control) const override;
    bool OnEvent(wxPropertyGrid* grid, wxPGProperty* property, wxWindow* control, wxEvent& event) const override;
    bool GetValueFromControl(wxVariant& variant, wxPGProperty* property, wxWindow* control) const override;
};
