/*
 * Builds a flat list of folders and leaves from the fixed windows, the loaded description and the
 * log channels, and filters it by typed words. Structure lies in the order: a folder is followed
 * directly by its leaves, which refer to it by index. The constructor reads the pane factory, the
 * description and the log map, so these must be ready before a catalogue is made, and the nodes do
 * not follow later changes. Filtering returns indexes into this list, not copies.
 */
#include "UI/Panes/PaneCatalogue.h"

#include "Common/Text.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/ConfigTreeStructure.h"
#include "Model/Description/StructDef.h"
#include "UI/Panes/PaneFactory.h"

#include <algorithm>

namespace
{
struct eFixedWindow
{
    const char* label;
    const char* icon;
    const char* type;
    const char* path = "";
};

constexpr eFixedWindow fixedWindows[] = {
    {"All Settings - Smart Grid", "smartGrid", paneType::smartGrid},
    {"Custom Text Log 1", "textLog", paneType::textLog, "Custom 1"},
    {"Custom Text Log 2", "textLog", paneType::textLog, "Custom 2"},
    {"Custom Text Log 3", "textLog", paneType::textLog, "Custom 3"},
    {"Graph Log", "graph", paneType::graphLog},
    {"Help Panel", "help", paneType::helpPanel},
    {"Logged Channels", "loggedChannels", paneType::loggedChannels},
    {"Long-term Fuel Trim", "table3d", paneType::longTermFuelTrimTable},
    {"Project Tree", "function", paneType::projectTree},
    {"Scope", "scope", paneType::scope},
    {"Tune Display Panel", "tuneDisplay", paneType::tuneDisplayPanel},
    {"Variables Inspector", "strell_variables", paneType::channelsInspector},
};

using eWords = std::vector<wxString>;

// The words must already be in lower case, as only the text is converted here. Without words the
// result is true, which is why an empty filter shows every node.
bool containsAll(const wxString& text, const eWords& words)
{
    const wxString lower = text.Lower();
    return std::ranges::all_of(words, [&](const wxString& word) { return lower.Contains(word); });
}

bool matches(const eMainTreeNode& node, const eWords& words)
{
    if (containsAll(node.label, words))
        return true;
    // A text log's path is the name of its channel group. All the words must occur in one
    // channel's text; they do not match when spread over several.
    const auto isMatchingChannel = [&](const eChannelDef& channel) {
        return channel.groupName == node.pane.path && containsAll(channel.displayText, words);
    };
    return node.pane.type == paneType::textLog && std::ranges::any_of(theLogMap->channels, isMatchingChannel);
}
} // namespace

ePaneCatalogue::ePaneCatalogue()
{
    addFolder("Windows", "windows");
    for (const eFixedWindow& window : fixedWindows)
        addPaneItem(window.label, window.icon, {window.type, window.path});
    for (const auto& scope : theConfigTree->scopes)
        addGroup(*scope);
    addGauges();
    // An empty folder is otherwise dropped when the next one is added, and no folder follows the
    // gauges.
    dropEmptyFolder();
}

void ePaneCatalogue::addFolder(const wxString& label, const wxString& icon)
{
    // Must come before the index is taken, because removing a node shortens the list.
    dropEmptyFolder();
    m_lastFolder = static_cast<int>(m_nodes.size());
    m_nodes.push_back({label, icon, -1, {}});
}

void ePaneCatalogue::dropEmptyFolder()
{
    // A folder at the end has received no leaves. m_lastFolder is left as it was, so addFolder()
    // must set it again before another leaf is added.
    if (!m_nodes.empty() && m_nodes.back().isFolder())
        m_nodes.pop_back();
}

void ePaneCatalogue::addPaneItem(const wxString& label, const wxString& icon, const ePaneId& pane)
{
    if (thePaneFactory->knows(pane.type))
        m_nodes.push_back({label, icon, m_lastFolder, pane});
}

void ePaneCatalogue::addGroup(const eCGroup& group)
{
    if (group.name == "Elements" || group.name == "Custom")
        return;

    // "Resources" gets a text log only, without a settings grid or tables.
    const bool hasSettings = group.name != "Resources";
    addFolder(group.name, group.icon);
    if (hasSettings)
        addPaneItem(group.name + " - Smart Grid", "smartGridScope", {paneType::smartGrid, group.name});
    addPaneItem(group.name + " Text Log", "textLog", {paneType::textLog, group.name});
    // Table paths start from the group's id, whereas the grid and the text log above are
    // identified by its name.
    if (hasSettings)
        addTableItems(group, group.id, group.name);
}

// A group adds a word to the label only; a structure variable adds its id to the path as well.
void ePaneCatalogue::addTableItems(const eCGroup& group, const wxString& pathPrefix, const wxString& labelPrefix)
{
    // With path "fuel" and label "Fuel", a table "Bank" with id "b" inside a group "Trim" becomes
    // "Fuel Trim Bank" with path "fuel/b". If "Trim" is a structure variable with id "t", the
    // label is the same but the path is "fuel/t/b".
    for (const auto& child : group.children)
    {
        const wxString label = labelPrefix + " " + child->name;
        const wxString path = pathPrefix + "/" + child->id;
        if (child->getKind() == eCKind::Table)
            addPaneItem(label, child->icon, {paneType::table, path});
        addTableItems(*child, pathPrefix, label);

        const auto* variable = dynamic_cast<const eCVariable*>(child.get());
        // Without the variable's id in the path, two variables of the same structure would give
        // their tables equal paths.
        if (variable && variable->item->isStruct())
            addTableItems(variable->item->getStruct()->scope, path, label);
    }
}

// The gauge channels are listed although no pane type shows them.
void ePaneCatalogue::addGauges()
{
    addFolder("Gauges", "gauge");
    for (const eChannelDef& channel : theLogMap->channels)
    {
        // Added directly, because addPaneItem() leaves out types that the factory does not know.
        if (channel.gauge)
            m_nodes.push_back({channel.displayText, "gauge", m_lastFolder, {paneType::gauge, channel.fullId}});
    }
    const auto compareChannelNames = [](const eMainTreeNode& a, const eMainTreeNode& b) {
        return naturalCompareNoCase(a.label, b.label) < 0;
    };
    // The gauges are the last section, so everything behind their folder is a gauge. Sorting them
    // breaks no parent index, since those refer to folders only.
    std::stable_sort(m_nodes.begin() + m_lastFolder + 1, m_nodes.end(), compareChannelNames);
}

eFilteredCatalogue ePaneCatalogue::filter(const wxString& text) const
{
    eWords words = splitAndTrim(text.Lower(), ' ');
    // Repeated spaces can leave empty words. An empty first word would make every label pass the
    // prefix test below.
    std::erase(words, wxString{});

    eFilteredCatalogue result;
    int firstPrefixed = -1;
    bool folderMatches = false;
    for (int index = 0; index < std::ssize(m_nodes); ++index)
    {
        const eMainTreeNode& node = m_nodes[index];
        // Stays in force for the leaves that follow, until the next folder is reached.
        if (node.isFolder())
            folderMatches = matches(node, words);
        if (!folderMatches && !matches(node, words))
            continue;

        // Adds a folder that did not match itself ahead of its first matching leaf. With folder 5
        // and matching leaves 7 and 9, leaf 7 finds an index below 5 at the end and adds 5 first;
        // leaf 9 finds 7 there and adds nothing.
        if (!node.isFolder() && (result.shown.empty() || result.shown.back() < node.parent))
            result.shown.push_back(node.parent);
        result.shown.push_back(index);

        // The first node that was accepted is preselected, not a folder that was added just for
        // its leaf. It stays -1 if nothing matches.
        if (result.selected < 0)
            result.selected = index;
        if (firstPrefixed < 0 && !words.empty() && node.label.Lower().StartsWith(words.front()))
            firstPrefixed = index;
    }
    // A label that starts with the first word is a better hit than an earlier one that merely
    // contains it.
    if (firstPrefixed >= 0)
        result.selected = firstPrefixed;
    return result;
}
