#pragma once

#include "Common/Single.h"
#include "UI/Panes/PaneTypes.h"

#include <functional>
#include <map>
#include <vector>

class eContainerPane;
class wxWindow;

// The pane types that this program can build, by type name. What is not added here is neither offered
// by the pane chooser nor built from a layout.
class ePaneFactory
{
public:
    // A builder returns null when the object that the pane would show does not exist.
    using eBuilder = std::function<eContainerPane*(wxWindow* parent)>;
    using ePathBuilder = std::function<eContainerPane*(wxWindow* parent, const wxString& path)>;

    // A type of which there is only one pane.
    void add(const wxString& type, eBuilder builder);
    template <typename Pane>
    void add(const wxString& type)
    {
        add(type, [](wxWindow* parent) { return new Pane{parent}; });
    }
    // A type with one pane for each path.
    void addWithPath(const wxString& type, ePathBuilder builder);

    bool knows(const wxString& type) const;
    std::vector<wxString> types() const;
    // The id that the pane built for this request will have: without the path where it means nothing.
    ePaneId idOfPaneFor(const ePaneId& request) const;

    // The new pane, hidden, with its id set and its colours applied; or null.
    eContainerPane* createPaneByType(wxWindow* parent, const ePaneId& request) const;

private:
    struct eEntry
    {
        ePathBuilder build;
        bool keepsPath;
    };

    std::map<wxString, eEntry> m_types;
};

inline eSingle<ePaneFactory> thePaneFactory;
