// An upgrade skips unknown names silently, so a value arrives only if the description has the path where it ends.
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Upgrade/EditInterpreter.h"
#include "Model/Upgrade/ProjectUpgrader.h"
#include "UpgradeTest.h"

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

}
