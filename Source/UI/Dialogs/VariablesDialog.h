#pragma once

#include "Model/Image/ItemAddress.h"
#include "UI/Dialogs/VariablesGrid.h"

#include <wx/dialog.h>

class wxToolBar;

// Shows the fields of one structure instance, and writes each edit into it at once: Cancel takes nothing back. The base
// of element dialogs that have no layout of their own; they call fillProperties at the end of their constructor.
class eVariablesDialog : public wxDialog, private eIVariableValues
{
public:
    eVariablesDialog(wxWindow* parent, const eStructDef& type, eItemAddress location, const wxString& title);

    virtual void fillProperties();
    wxPGProperty* findRow(const eMapItem& field) const { return m_grid->findRow(field); }

protected:
    // Changes of the rows added here reach the dialog as wxEVT_PG_CHANGED.
    virtual void addExtraRows() {}
    virtual void onVariableChanged(const eMapItem&) {}

    // The text of a variable-length field does not lie in the instance.
    virtual wxString getStringV(const eMapItem&) { return {}; }
    virtual void storeStringV(const eMapItem&, const wxString&) {}

    // False keeps the dialog open.
    virtual bool onOk() { return m_grid->CommitChangesFromEditor(); }

    wxToolBar* toolBar() const { return m_toolBar; }
    eVariablesGrid* grid() const { return m_grid; }

private:
    uint8_t* instance(const eVariableBinding& binding) const;

    std::optional<int> getInt(const eVariableBinding& binding) override;
    void setInt(const eVariableBinding& binding, int raw) override;
    std::optional<float> getFloat(const eVariableBinding& binding) override;
    void setFloat(const eVariableBinding& binding, float value) override;
    std::optional<wxString> getText(const eVariableBinding& binding) override;
    void setText(const eVariableBinding& binding, const wxString& text) override;
    void endChange(const eMapItem& field) override { onVariableChanged(field); }

    const eStructDef& m_type;
    eItemAddress m_location;
    wxToolBar* m_toolBar;
    eVariablesGrid* m_grid;
};
