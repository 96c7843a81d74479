#pragma once

#include "UI/Panes/PaneTypes.h"

#include <wx/dialog.h>

#include <optional>

class eMainTreeView;
class wxTextCtrl;
class wxTreeItemId;

// The dialog in which the user picks a pane from the catalogue, narrowing it down by typing.
class eChoosePaneType : public wxDialog
{
public:
    // The manual's topic of the dialog, which F1 opens.
    static constexpr const char* helpTopic = "Select panel";

    // Nothing when the user cancels.
    static std::optional<ePaneId> choose(wxWindow* frame);

private:
    eChoosePaneType(wxWindow* parent, const wxSize& size);

    void filterTree();
    void onFilterChar(wxKeyEvent& event);
    void chooseItem(const wxTreeItemId& item);

    wxTextCtrl* m_filter;
    eMainTreeView* m_tree;
    ePaneId m_chosen;
};
