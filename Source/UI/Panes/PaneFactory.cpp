/*
 * Keeps one table from type name to builder and turns a request into a finished pane. Both kinds
 * of builder are stored in the same form, and a flag in the entry decides whether the path of a
 * request survives into the pane's id.
 */
#include "UI/Panes/PaneFactory.h"

#include "UI/Panes/ContainerPane.h"

void ePaneFactory::add(const wxString& type, eBuilder builder)
{
    m_types[type] = {[build = std::move(builder)](wxWindow* parent, const wxString&) { return build(parent); }, false};
}

void ePaneFactory::addWithPath(const wxString& type, ePathBuilder builder)
{
    m_types[type] = {std::move(builder), true};
}

bool ePaneFactory::knows(const wxString& type) const
{
    return m_types.contains(type);
}

std::vector<wxString> ePaneFactory::types() const
{
    std::vector<wxString> names;
    for (const auto& [name, entry] : m_types)
        names.push_back(name);
    return names;
}

ePaneId ePaneFactory::idOfPaneFor(const ePaneId& request) const
{
    const auto found = m_types.find(request.type);
    // An unknown type gives the request back unchanged, path included. For a known type without
    // paths, {"Type", "abc"} becomes {"Type", ""}, so requests that differ only in path compare
    // equal.
    const bool dropsPath = found != m_types.end() && !found->second.keepsPath;
    return dropsPath ? ePaneId{request.type, {}} : request;
}

eContainerPane* ePaneFactory::createPaneByType(wxWindow* parent, const ePaneId& request) const
{
    const auto found = m_types.find(request.type);
    if (found == m_types.end())
        return nullptr;

    const ePaneId id = idOfPaneFor(request);
    eContainerPane* pane = found->second.build(parent, id.path);
    if (!pane)
        return nullptr;

    pane->setTypeName(id.type);
    pane->setPath(id.path);
    pane->applyColours();
    return pane;
}
