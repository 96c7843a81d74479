/*
 * Checks the rows that pair inputs and outputs with the settings using them. The plain tests pass
 * a hand-made resource list and a multimap of users to buildAssignmentRows and compare whole rows,
 * state text and colour included. The fixture tests run on a loaded description: they change
 * settings through the project structure, and readAssignmentRows then collects the users by
 * itself.
 */
#include "Model/Description/ProjectStructure.h"
#include "Model/Sensors/ResourceAssignments.h"
#include "Support/ModelTest.h"

using testing::ElementsAre;

namespace
{
eParamList resourceList(std::initializer_list<std::pair<int, const char*>> entries)
{
    eParamList list;
    for (const auto& [value, name] : entries)
        list.entries.push_back({.value = value, .name = name});
    return list;
}

// Analog 2 stands last although its number is 12, so the expected rows show that the order comes
// from the numbers and not from the list. Terminals are shared at a distance of 20: 9 with 29, and
// 10 with 30.
const eParamList inputs = resourceList({{0, "None"},
                                        {9, "Digital 9"},
                                        {10, "Digital 10"},
                                        {11, "Analog 1"},
                                        {29, "Analog 19"},
                                        {30, "Analog 20"},
                                        {12, "Analog 2"}});

constexpr eRgb green = assignmentColour::oneUser;
constexpr eRgb red = assignmentColour::conflict;
constexpr eRgb yellow = assignmentColour::sharedInput;
constexpr eRgb grey = assignmentColour::unused;
} // namespace

TEST(Sensors, inputLinesNameEachUserAndTheTerminalsThatTwoInputsShare)
{
    // Input 11 has two users and yields two yellow rows. Inputs 9 and 29 are both used and share a
    // terminal, so both turn red. Input 10 has no user, but its partner 30 has one, which makes it
    // unavailable instead of unassigned.
    const std::multimap<uint8_t, wxString> users{
        {9, "Sensors Clutch switch"}, {29, "Sensors Fuel level"}, {30, "Sensors Oil level"},
        {11, "Sensors CLT Input"},    {11, "Sensors IAT Input"},
    };
    EXPECT_THAT(buildAssignmentRows(eResourceType::input, inputs, users),
                ElementsAre(eAssignmentRow{"Digital 9", "Sensors Clutch switch",
                                           "Conflict, because 'Analog 19' uses the same terminal on a connector", red},
                            eAssignmentRow{"Digital 10", "-", "Not available, because 'Analog 20' in use", grey},
                            eAssignmentRow{"Analog 1", "Sensors CLT Input", "Assigned to multiple functions", yellow},
                            eAssignmentRow{"Analog 1", "Sensors IAT Input", "Assigned to multiple functions", yellow},
                            eAssignmentRow{"Analog 2", "-", "Unassigned", grey},
                            eAssignmentRow{"Analog 19", "Sensors Fuel level",
                                           "Conflict, because 'Digital 9' uses the same terminal on a connector", red},
                            eAssignmentRow{"Analog 20", "Sensors Oil level", "Assigned", green}));
}

TEST(Sensors, outputLinesMarkMultipleUseAndSettingsThatCarryTheConflictMark)
{
    const eParamList outputs =
        resourceList({{0, "None"}, {27, "Auxiliary 1"}, {28, "Auxiliary 2"}, {29, "Auxiliary 3"}, {200, "Far"}});
    // Adding 128 to an output's number is the conflict mark: 28 + 128 = 156 still belongs to
    // Auxiliary 2. Number 200 is above 128 too, but the list has an entry 200, so it counts as a
    // plain output. Number 0 is None and gives no row. Output 29 has one plain and one marked
    // user, and the plain one stays green.
    const std::multimap<uint8_t, wxString> users{{27, "Fan Output"},
                                                 {27, "Pump Output"},
                                                 {28 + 128, "Tacho Output"},
                                                 {29, "Boost Output"},
                                                 {29 + 128, "Shift light Output"},
                                                 {0, "Idle Output"},
                                                 {200, "Far user"}};
    EXPECT_THAT(buildAssignmentRows(eResourceType::output, outputs, users),
                ElementsAre(eAssignmentRow{"Auxiliary 1", "Fan Output", "Assigned", red},
                            eAssignmentRow{"Auxiliary 1", "Pump Output", "Assigned", red},
                            eAssignmentRow{"Auxiliary 2", "Tacho Output", "Conflict", red},
                            eAssignmentRow{"Auxiliary 3", "Boost Output", "Assigned", green},
                            eAssignmentRow{"Auxiliary 3", "Shift light Output", "Conflict", red},
                            eAssignmentRow{"Far", "Far user", "Assigned", green}));
}

class Assignments : public eModelTest
{
protected:
    // Writes the raw value first and then reports the change, as an edit in the property rows
    // would need. A path that leads to something other than a property ends the test with an
    // exception from the cast.
    static void set(const wxString& path, int32_t raw)
    {
        auto& setting = dynamic_cast<ePProperty&>(*theProjectStructure->findItemByPath(path, true));
        setting.item->setRawValue(getValuePointer(setting.base), raw);
        setting.onValueChanged();
    }

    // The first row for a resource, as a reference into the given vector, which must therefore
    // outlive it. A missing resource throws with its name, so the failure tells which one it was.
    static const eAssignmentRow& rowOf(const std::vector<eAssignmentRow>& rows, const wxString& resource)
    {
        const auto row = std::ranges::find(rows, resource, &eAssignmentRow::resource);
        if (row == rows.end())
            throw std::runtime_error("no line for " + resource.utf8_string());
        return *row;
    }
};

TEST_F(Assignments, comeFromTheDescriptionsResourceListsAndTheShownSettings)
{
    const std::vector<eAssignmentRow> before = readAssignmentRows(eResourceType::input, "eInputIdx");
    EXPECT_EQ(rowOf(before, "Digital 9").state, "Unassigned");
    EXPECT_TRUE(std::ranges::none_of(before, [](const auto& row) { return row.resource == "None"; }));
    // The projection turns the row's name back into its number, because the rows are sorted by
    // number: as text, Digital 10 would come before Digital 9.
    EXPECT_TRUE(std::ranges::is_sorted(before, {}, [&](const eAssignmentRow& row) {
        return theMemoryMap->findParamListChecked("eInputIdx").findValue(row.resource);
    }));

    set("switches/brakeActive/source", 1);
    set("switches/brakeActive/input", 9);
    set("sensors/clt/input", 29);
    // Rows are a snapshot, so they have to be read again after the settings changed. Inputs 9 and
    // 29 are now both in use, which is the shared pair of the plain test.
    const std::vector<eAssignmentRow> rows = readAssignmentRows(eResourceType::input, "eInputIdx");
    EXPECT_EQ(rowOf(rows, "Digital 9").state, "Conflict, because 'Analog 19' uses the same terminal on a connector");
    EXPECT_EQ(rowOf(rows, "Digital 9").colour, red);
    EXPECT_EQ(rowOf(rows, "Analog 19").state, "Conflict, because 'Digital 9' uses the same terminal on a connector");

    EXPECT_FALSE(readAssignmentRows(eResourceType::output, "eOutputIdx").empty());
}
