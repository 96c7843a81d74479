#pragma once

#include "Model/Elements/ProjectTree.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/ContainerPane.h"

#include <wx/treebase.h>

#include <span>

class wxButton;
class wxToolBar;
class wxTreeListCtrl2;

// The pane that lists the user-defined elements with their formulas, and where they are made, edited, ordered, grouped
// and deleted. It keeps no element of its own: every change refills it from the image.
class eProjectTreeWindow : public eContainerPane
{
public:
    static constexpr int firstNewElementId = 25028; // Plus the kind; the block types follow the last kind.
    static constexpr int importId = 25130;
    static constexpr int viewMenuId = 25131;
    static constexpr int addMenuId = 25132;

    explicit eProjectTreeWindow(wxWindow* parent);

    // After elements changed: rebuilds the project trees and the panes that show their channels, on every desktop.
    static void refreshLogGroupWindows();

    void saveSettings(ePaneSettings& settings) override;
    void loadSettings(ePaneSettings& settings) override;
    void rebuild() override;
    wxString helpTopic() const override { return caption(); }
    // Each column as wide as its texts and title, beside the buttons.
    int wholeContentWidth() const override { return m_wholeWidth; }

    // Lists the tree's keys.
    static void addCommands(eCommandTable& commands);

private:
    void fitNameColumn();
    // Measures what the rows need, and tells the desktop when that changed.
    void measureWholeWidth();
    struct ChannelIdData;
    using eTreeKey = eFixedKey<void (eProjectTreeWindow::*)()>;
    static std::span<const eTreeKey> treeKeys();

    // What the tool bar and the Add menu offer. An entry without a label is a separator.
    struct eNewEntry
    {
        int id = wxID_SEPARATOR;
        wxString menuLabel;
        wxString iconName;
    };
    static std::vector<eNewEntry> listNewEntries();

    void buildToolBar();
    void buildTree();
    wxSizer* buildButtons();
    void rebuildTree(const eElementRef& toSelect);
    wxTreeItemId addElementItem(wxTreeItemId parent, const eElementRef& element);
    void updateButtons();
    eElementRef elementAt(wxTreeItemId item) const;
    eElementRef currentElement() const;
    eElementSelection selection() const;

    // ProjectTreeWindowCommands.cpp
    void bindCommands();
    void finishCommand(const eElementRef& toSelect);
    void showAddMenu(wxPoint position);
    void showAddMenuOverTree();
    void showViewMenu();
    void onNewElement(int id);
    void onImport();
    void onEditElement();
    void onDuplicateElement();
    void onMoveUp();
    void onMoveDown();
    void onGroup();
    void onUngroup();
    void onDeleteElements();
    void onEndDrag(wxTreeItemId target);
    void onGroupToggled(wxTreeItemId item, bool expanded);
    void onTreeKeyDown(wxTreeEvent& event);

    eProjectTreeCommands m_commands;
    eProjectViewMode m_viewMode = VIEW_ALL;
    bool m_rebuilding = false;
    wxToolBar* m_toolBar = nullptr;
    wxTreeListCtrl2* m_tree = nullptr;
    wxWindow* m_buttons = nullptr;
    int m_wholeWidth = 0;
    wxButton* m_duplicate = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_edit = nullptr;
    wxButton* m_moveUp = nullptr;
    wxButton* m_moveDown = nullptr;
    wxButton* m_group = nullptr;
    wxButton* m_ungroup = nullptr;
};
