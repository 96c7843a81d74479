#pragma once

#include "Model/Channels/LogFrequency.h"
#include "UI/Panes/ContainerPane.h"

#include <wx/treebase.h>

#include <optional>
#include <vector>

class wxStaticText;
class wxTreeListCtrl2;

// The pane in which the user sets how often each channel is logged in the two profiles, and sees how full the log
// frames are.
class eLoggedChannelsWindow : public eContainerPane
{
public:
    // Its page of the command table.
    static constexpr const char* place = "Logged Channels";

    explicit eLoggedChannelsWindow(wxWindow* parent);

    void refreshValues() override;
    void refreshLiveValues() override;
    bool showsCursorValues() const override { return true; }
    void rebuild() override;
    // Its channels' names whole, up to an ample width, beside the two profiles.
    int leastReadableWidth() const override;

private:
    // What a row stands for.
    struct eTarget
    {
        int id = 0; // A channel id or a group index.
        bool isGroup = false;
    };

    class ChannelIdData;

    void fillGroups();
    void refreshGroup(int groupIndex);
    void refreshUsage();
    void selectFirstGroup();
    std::optional<eTarget> selectedTarget() const;

    // Column 0 stands for both profiles.
    void setLogFrequency(eTarget target, int column, eLogFrequency frequency);

    void OnTreeSize(wxSizeEvent& event);
    void OnKeyDown(wxTreeEvent& event);
    void OnItemActivated(wxTreeEvent& event);
    void OnItemMenu(wxTreeEvent& event);

    wxTreeListCtrl2* m_tree;
    wxStaticText* m_summary;
    std::vector<wxTreeItemId> m_groupItems;   // By group index,
    std::vector<wxTreeItemId> m_channelItems; // and by channel id; empty for what is not listed.
    int m_fittedNameWidth;
    mutable std::optional<int> m_widestName; // Of the names listed, as the tree draws them; measured when asked.
    int m_activeProfile = -1;
    bool m_changingFrequency = false;
};
