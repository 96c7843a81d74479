#pragma once

#include "Model/Elements/Adapter.h"

// Groups are named elements that the others point to by number, so those numbers follow when groups come, go or move.
class eGroupAdapter : public eAdapter
{
public:
    eGroupAdapter();

    // Whether the project tree shows the group's members.
    bool isExpanded(int index) const;
    void setExpanded(int index, bool expanded, ePacketBuilder& builder);

    // Asks until the name is one that the group `index` may take; nothing when the user gives up.
    std::optional<wxString> askGroupName(const wxString& message, const wxString& caption, wxString text,
                                         int index) const;

    bool hasEditor(int) const override { return true; }
    bool editDialog(eElementEdit& edit) override;

protected:
    void onElementsInserted(ePacketBuilder& builder, int index) override;
    void onElementsRemoved(ePacketBuilder& builder, int first, int count) override;
    void onElementsSwapped(ePacketBuilder& builder, int a, int b) override;

private:
    // Gives every element of the other kinds the group number that `renumber` makes of its own.
    void renumberMembers(ePacketBuilder& builder, const std::function<int(int)>& renumber);
};
