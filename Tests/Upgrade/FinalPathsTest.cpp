// An upgrade skips unknown names silently, so a value arrives only if the description has the path where it ends.
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Upgrade/EditInterpreter.h"
#include "Model/Upgrade/ProjectUpgrader.h"
#include "UpgradeTest.h"

#include <map>
#include <set>

namespace
{

// What may stand at a path.
enum : unsigned
{
    setting = 1,
    table = 2,
    channel = 4,
    container = 8,
    stored = setting | table,
    anything = stored | channel | container
};

// Follows every path that the rows mention through all later rows, taking every condition as met.
class ePathFollower
{
public:
    bool follow(const eBoundEdit& edit)
    {
        const auto& [row, path, argument, detail] = edit;
        const wxString sibling = parentProjectPath(path) + "/" + argument;
        switch (row.kind)
        {
        case eEditKind::addScope:
        case eEditKind::addStructure:
        case eEditKind::addArray: paths.insert({path, container}); break;
        case eEditKind::addValue:
        case eEditKind::setValue:
        case eEditKind::scaleValue:
        case eEditKind::rewriteValue: paths.insert({path, setting}); break;
        case eEditKind::scaleCells: paths.insert({path, table}); break;
        case eEditKind::scaleAxes:
        case eEditKind::flipAxes: paths.insert({path, channel}); break;
        case eEditKind::retargetXAxis: paths.insert({{path, table}, {detail, channel}}); break;
        case eEditKind::redirect: paths.insert({argument, channel}); break;
        case eEditKind::copy: paths.insert({argument, stored}); break;
        case eEditKind::move: move(path, argument, stored | channel); break;
        case eEditKind::moveQuietly: move(path, argument, stored); break;
        case eEditKind::moveTableAndChannel:
            move(path, argument, stored);
            move(path, argument, channel);
            break;
        case eEditKind::moveNumbered:
            for (int number = 1; number <= row.number; ++number)
                move(numbered(path, number), numbered(argument, number), channel);
            break;
        case eEditKind::rename: move(path, sibling, anything); break;
        case eEditKind::setId: move(path, sibling, stored | container); break;
        case eEditKind::remove:
            std::erase_if(paths, [&](const auto& entry) {
                return entry.first == edit.path || entry.first.Matches(edit.path + "/*") ||
                       entry.first.Matches(edit.path + "?/*");
            });
            break;
        default: break;
        }
        return true;
    }

    // Each path with what may stand there; one of those kinds is enough.
    std::set<std::pair<wxString, unsigned>> paths;

private:
    static wxString numbered(wxString pattern, int number)
    {
        pattern.Replace("$", std::to_string(number));
        return pattern;
    }

    void move(const wxString& from, const wxString& to, unsigned kinds)
    {
        decltype(paths) moved = {{to, kinds}};
        std::erase_if(paths, [&](const auto& entry) {
            const bool follows =
                entry.first == from ? entry.second & kinds : (kinds & container) && entry.first.StartsWith(from + "/");
            if (follows)
                moved.insert({to + entry.first.Mid(from.length()), entry.second});
            return follows;
        });
        paths.merge(moved);
    }
};

// Every path under which a project file can reach something in the loaded description.
class eDescribedPaths
{
public:
    eDescribedPaths()
    {
        for (const eMapScope& scope : theMemoryMap->scopes)
        {
            m_kinds[scope.name] |= container;
            for (int index = scope.firstVariable; index < scope.endVariable; ++index)
                addItem(scope.name, theMemoryMap->variables[index]);
            for (int index = scope.firstTable; index < scope.endTable; ++index)
                addTable(scope.name, theMemoryMap->tables[index]);
        }
        for (const eChannelDef& definition : theLogMap->channels)
        {
            m_kinds[definition.fullId] |= channel;
            m_kinds[definition.fullId + "/^"] |= channel;
        }
    }

    bool has(const wxString& path, unsigned kinds) const
    {
        return m_kinds.contains(path) && (m_kinds.at(path) & kinds);
    }

private:
    void addTable(const wxString& parent, const eMapTable& definition)
    {
        if (definition.depth == 0)
            m_kinds[parent + "/" + definition.fullId] |= table;
    }

    void addItem(const wxString& parent, const eMapItem& item)
    {
        wxString path = parent + "/" + item.fullId;
        const bool isInArray = item.id != item.fullId;
        m_kinds[path] |= isInArray ? setting | container : item.isStruct() ? container : setting;
        // An item is only a way to its members: a variable "gain1" would be read into the second item of "gain".
        if (isInArray)
            path << item.arrayIndex + 1;
        for (const eStructDef* structure = item.isStruct() ? item.getStruct() : nullptr; structure;
             structure = structure->getBase())
        {
            for (const eMapItem& field : structure->fields)
                addItem(path, field);
            for (const eMapTable& definition : structure->tables)
                addTable(path, definition);
        }
    }

    std::map<wxString, unsigned> m_kinds;
};

// What the steps leave behind through code, which the rows do not show.
const std::pair<const char*, unsigned> pathsFromCode[] = {
    {"sensors/tps1/checkExpectedVoltage", table},
    {"sensors/tps2/checkInput", setting},
    {"sensors/tps2/checkVoltageRef", setting},
    {"sensors/tps2/mainInput", setting},
    {"sensors/tps2/mainValue", channel},
    {"switches/acActivation/customChannel", setting},
    {"switches/acCycling/source", setting},
    {"switches/brakeActive/activeHighLow", setting},
    {"vvt/timing/exhaustCam2/position/initialToothAngles", container},
    {"drivetrain/gearbox/upShiftTimeOut", table},
    {"engine/rpmLimiter/targetBase", table},
    {"fuel/rail1/pressRegulatorWithRefPort", setting},
    {"fuel/rail1/pressRegulatorUsePressSens", setting},
    {"drivetrain/torqueEstimation/engineTorqueLosses", table},
    {"engine/efficiencyLoad", channel},
};

const char* const pathsThatEndNowhere[] = {
    // Items of an array that moves as a whole, to "ignition/corrections/cylinder".
    "ignition/trimCylinder*",
    // The step to 73 copies these to each of their users and leaves the originals behind.
    "drivetrain/torqueReduction/*",
};

using FinalPaths = eUpgradeTest;

TEST_F(FinalPaths, AllExistInTheShippedDescription)
{
    ePathFollower follower;
    for (const eUpgradeStep& step : eProjectUpgrader::steps())
        visitEdits(step.edits, [&](const eBoundEdit& edit) { return follower.follow(edit); });
    follower.paths.insert(std::begin(pathsFromCode), std::end(pathsFromCode));
    ASSERT_GT(follower.paths.size(), 1000u);

    const eDescribedPaths described;
    for (const auto& [path, kinds] : follower.paths)
    {
        const bool isExcepted = std::ranges::any_of(
            pathsThatEndNowhere, [&, &path = path](const char* pattern) { return path.Matches(pattern); });
        EXPECT_TRUE(isExcepted || described.has(path, kinds)) << path << " (kinds " << kinds << ")";
    }
}

// The values that the rows of one version's steps take from the project as that version's predecessor wrote it: the
// paths that the rows read, less those that earlier rows of the same version put in place.
class eOldValues
{
public:
    bool collect(const eBoundEdit& edit)
    {
        const auto& [row, path, argument, detail] = edit;
        switch (row.kind)
        {
        // A condition's value is read, not carried; it only has to be there for the rows behind it to run.
        case eEditKind::onlyWith:
        case eEditKind::onlyIfValue:
        case eEditKind::onlyUnlessValue:
            if (!path.empty() && !read_.contains(path))
                conditions.insert(path);
            break;
        case eEditKind::addScope:
        case eEditKind::addStructure:
        case eEditKind::addArray:
        case eEditKind::addValue: produced.insert(path); break;
        case eEditKind::move:
        case eEditKind::moveQuietly:
        case eEditKind::moveTableAndChannel:
        case eEditKind::copy:
            read(path, setting);
            produced.insert(argument);
            break;
        case eEditKind::rename:
        case eEditKind::setId:
            read(path, detail == "table" ? table : setting);
            produced.insert(parentProjectPath(path) + "/" + argument);
            break;
        case eEditKind::remove:
        case eEditKind::scaleValue:
        case eEditKind::rewriteValue: read(path, setting); break;
        case eEditKind::scaleCells: read(path, table); break;
        default: break;
        }
        return true;
    }

    // Only the innermost: a path that holds others is a structure.
    std::map<wxString, unsigned> leaves() const
    {
        std::map<wxString, unsigned> result;
        for (const auto& [path, kind] : read_)
        {
            if (!holdsOthers(path))
                result.emplace(path, kind);
        }
        return result;
    }

    // The settings that conditions ask for and no row reads.
    std::vector<wxString> conditionLeaves() const
    {
        std::vector<wxString> result;
        for (const wxString& path : conditions)
        {
            if (path.Contains("/") && !read_.contains(path) && !holdsOthers(path))
                result.push_back(path);
        }
        return result;
    }

private:
    bool holdsOthers(const wxString& path) const
    {
        const auto inside = [&](const wxString& other) { return other.StartsWith(path + "/"); };
        return std::ranges::any_of(read_, [&](const auto& entry) { return inside(entry.first); }) ||
               std::ranges::any_of(conditions, inside);
    }

    void read(const wxString& path, unsigned kind)
    {
        const bool isNew = std::ranges::any_of(
            produced, [&](const wxString& made) { return path == made || path.StartsWith(made + "/"); });
        if (!isNew && !path.Contains("$") && !read_.contains(path))
            read_.emplace(path, kind);
    }

    std::set<wxString> produced;
    std::set<wxString> conditions;
    std::map<wxString, unsigned> read_;
};

// Old values that are meant to go without a line.
const char* const valuesThatVanish[] = {
    // A structure's own value is a channel: what a step moves there is the old channel, and only its log rate goes on.
    "*/^",
    // The old channel of the relative slip became a scope of its own settings.
    "tractionCtrl/relative",
    // Items of an array that moves as a whole; the sweep writes them as settings of their own, which no old file had.
    "ignition/trimCylinder*",
};

// Where each marked node of the document stands now, by its mark.
void findMarked(const wxXmlNode* node, const wxString& path, std::multimap<wxString, wxString>& found)
{
    if (node->HasAttribute("sweptFrom"))
        found.emplace(node->GetAttribute("sweptFrom"), path);
    if (node->GetName() == "arrayVariable")
    {
        int number = 0;
        for (const wxXmlNode* item : xmlChildren(node, "item"))
        {
            const wxString itemPath = path + std::to_string(++number);
            for (const wxXmlNode* child : xmlChildren(item))
                findMarked(child, itemPath + "/" + getXmlAttr(child, "id"), found);
        }
        return;
    }
    for (const wxXmlNode* child : xmlChildren(node))
    {
        if (child->GetName() != "x" && child->GetName() != "v" && child->GetName() != "y")
            findMarked(child, (path.empty() ? "" : path + "/") + getXmlAttr(child, "id"), found);
    }
}

// A value that an old project holds where a step looks for it either arrives where the description reads a setting or
// a table, or its dropping has a line in the report.
TEST_F(FinalPaths, EveryOldValueArrivesOrIsSaidToBeDropped)
{
    const eDescribedPaths described;
    std::set<int> versions;
    for (const eUpgradeStep& step : eProjectUpgrader::steps())
        versions.insert(step.version);
    size_t swept = 0;
    for (const int version : versions)
    {
        eOldValues old;
        for (const eUpgradeStep& step : eProjectUpgrader::steps())
        {
            if (step.version == version)
                visitEdits(step.edits, [&](const eBoundEdit& edit) { return old.collect(edit); });
        }
        document = parseXml(asBytes("<project><scopes/><loggedGroups/></project>"));
        scopes = findXmlChild(document->GetRoot(), "scopes");
        const std::map<wxString, unsigned> values = old.leaves();
        for (const auto& [path, kind] : values)
        {
            if (kind == table)
                addTable(path, "engine/rpm", "1000 2000", "1 2");
            else
                addSetting(path, "1");
            findProjectNode(path, scopes)->AddAttribute("sweptFrom", path);
        }
        for (const wxString& path : old.conditionLeaves())
        {
            if (!findProjectNode(path, scopes))
                addSetting(path, "1");
        }
        upgrade(version - 1, 90);

        std::multimap<wxString, wxString> found;
        findMarked(scopes, {}, found);
        for (const auto& [path, kind] : values)
        {
            const auto [first, end] = found.equal_range(path);
            const bool arrives = std::any_of(first, end, [&](const auto& entry) {
                return described.has(entry.second, setting | table) ||
                       std::ranges::any_of(valuesThatVanish,
                                           [&](const char* pattern) { return entry.second.Matches(pattern); });
            });
            const bool isSaid = conversion.report().Contains("'" + path + "' no longer exists. Dropped.");
            EXPECT_TRUE(arrives || isSaid)
                << "From " << version - 1 << ": " << path << (first == end ? " vanished" : " ends at " + first->second);
        }
        swept += values.size();
    }
    EXPECT_GT(swept, 1000u);
}

}
