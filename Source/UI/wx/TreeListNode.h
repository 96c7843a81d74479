// A row of wxTreeListCtrl2. Only that control's own files include this.
#pragma once

#include "UI/wx/TreeListCtrl.h"

struct wxTreeListCtrl2::Node
{
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<wxString> texts;
    std::unique_ptr<wxTreeItemData> data;
    int image = noImage;
    int depth = 0;
    bool bold = false;
    bool expanded = false;
    bool selected = false;

    bool contains(const Node* other) const { return other && (other == this || contains(other->parent)); }

    // Depth first. The visitor says whether to go on into a node's children.
    template <class Visitor>
    void walk(Visitor&& visit)
    {
        if (!visit(*this))
            return;
        for (const auto& child : children)
            child->walk(visit);
    }
};
