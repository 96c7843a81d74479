// The edit dialog of an element kind that has none of its own: the variables of its structure in a grid, with the
// element's name as the first row, and the element tool bar. The grid writes into the working copy's record at once;
// the name is checked and stored on OK.
#pragma once

#include "Model/Image/ItemAddress.h"
#include "UI/Dialogs/ToolBarHelper.h"
#include "UI/Dialogs/VariablesDialog.h"

class eAdapter;
class eUberItem;
class wxPropertyGridEvent;
struct eElementEdit;

class eAdapterVariablesDialog : public eVariablesDialog, public eIElementDialog
{
public:
    static constexpr size_t nameLimit = 30;

    eAdapterVariablesDialog(wxWindow* parent, const eAdapter& adapter, int index, eUberItem& item,
                            const wxString& title, const wxString& name);
    ~eAdapterVariablesDialog() override;

    bool validate() override;
    void storeToElement() override;
    void loadFromElement() override { fillProperties(); }

    wxPGProperty* nameRow() const { return m_nameRow; }

private:
    void addExtraRows() override;
    bool onOk() override;
    void onPropertyChanged(wxPropertyGridEvent& event);

    const eAdapter& m_adapter;
    int m_index;
    eUberItem& m_item;
    wxString m_name;
    wxPGProperty* m_nameRow = nullptr;
    eScratchScope m_scratch;
    eToolBarHelper m_toolBar;
};
