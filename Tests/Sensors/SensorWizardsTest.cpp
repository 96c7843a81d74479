/*
 * Drives the temperature and pressure sensor wizards through their property grids and checks what
 * OK leaves in the model: table cells and bins, the sensor type, undo steps, recorded packets and
 * messages. A test builds a wizard on a table of the model, edits rows by their labels with
 * change, calls pressOk, then reads the table back. Refused input must leave the table bytes as
 * they were, so several tests compare a copy of the block from before OK. The wizards also depend
 * on shared globals, the definitions in theCalibrationManager and the remembered
 * temperatureCellCount, which have to be set before a wizard is constructed. The last test needs
 * no wizard: it loads the definitions from the data folder and checks that each one is usable.
 */
#include "Model/Tables/SensorWizards.h"
#include "Common/Bytes.h"
#include "Model/Description/StructDef.h"
#include "Model/Sensors/CalibrationManager.h"
#include "Model/Sensors/TempSensorCurve.h"
#include "Model/Tables/TableBlocks.h"
#include "Model/Tables/TableConfig.h"
#include "Model/Tables/TableContent.h"
#include "Model/Undo/UndoHistory.h"
#include "Platform/Folders.h"
#include "Protocol/ItemCodes.h"
#include "Protocol/PacketBuilder.h"
#include "Support/ModelTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Sensors/PressureSensorWizard.h"
#include "UI/Sensors/SensorWizardSet.h"
#include "UI/Sensors/TempSensorWizard.h"

#include <wx/textctrl.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr const char* coolantTable = "sensors/clt/calibration";
constexpr const char* manifoldTable = "sensors/map/sensor/calibration";

// Goes through ChangePropertyValue rather than SetPropertyValue, because only the former validates
// the value and sends the change event that the wizard's reactions, such as locking rows or
// switching units, depend on. A missing row fails the test, but the assertion leaves only this
// helper and the caller carries on.
void change(ePropertyWindow& window, const wxString& label, const wxVariant& value)
{
    wxPGProperty* row = window.grid()->GetPropertyByLabel(label);
    ASSERT_TRUE(row) << label;
    window.grid()->ChangePropertyValue(row, value);
}

// Returns a reference, so a missing label has to end the test by an exception: the ASSERT macros
// work only in functions that return void.
wxPGProperty& rowOf(ePropertyWindow& window, const wxString& label)
{
    wxPGProperty* row = window.grid()->GetPropertyByLabel(label);
    if (!row)
        throw std::runtime_error(("There is no row " + label).utf8_string());
    return *row;
}

wxString shown(ePropertyWindow& window, const wxString& label)
{
    return rowOf(window, label).GetDisplayedString();
}

// Units are an attribute of the row and no part of its displayed value, so shown cannot be used to
// check them.
wxString unitsOf(ePropertyWindow& window, const wxString& label)
{
    return rowOf(window, label).GetAttribute(wxPG_ATTR_UNITS).GetString();
}

// As the OK button does, with the focus where it is.
void pressOk(wxDialog& dialog)
{
    wxCommandEvent event{wxEVT_BUTTON, wxID_OK};
    dialog.ProcessWindowEvent(event);
}

// The text of the error window that OK opens, empty when none opens.
wxString errorWindowTextAfterOk(wxDialog& wizard)
{
    wxString text;
    withModalDialog([&] { pressOk(wizard); },
                    [&](wxDialog& window) {
                        EXPECT_EQ(window.GetTitle(), "Error!");
                        // The text is copied while the window is still open, since its controls go
                        // away with it.
                        text = findWindows<wxTextCtrl>(&window).front()->GetValue();
                    });
    return text;
}

// A copy of the raw bytes, so it keeps the old state when the table is written later and can be
// compared with a second call.
eBytes blockOf(const eMapTable& table)
{
    return {table.block(), table.block() + table.blockLength};
}

// The raw cell at the bin of that many millivolts.
std::optional<int32_t> cellAtMillivolts(const eMapTable& table, int millivolts)
{
    // Only an exact bin counts, nothing is interpolated. A curve whose bins miss the voltage gives
    // nullopt, which then fails a comparison with a number.
    for (int i = 0; i < table.width(); ++i)
        if (table.xAxis().getRawBin(i) == millivolts)
            return table.getRawCell(i, 0);
    return std::nullopt;
}

// Common ground for the wizard tests: a model with the coolant table at hand and a calibration
// manager whose lists are empty until a test fills them, which is why a wizard here starts on
// "User defined".
class Wizards : public eWindowed<eModelTest>
{
protected:
    // An accepted temperature wizard stores its cell count in this global. Resetting it for each
    // test keeps the result of one test from becoming the starting count of the next.
    Wizards() { temperatureCellCount = fixedTempCurveCells; }

    // Points of the user's: the rows of "User defined".
    static void enterPoints(ePropertyWindow& wizard, const std::array<std::pair<int, int>, 3>& points)
    {
        // The choice comes first because the point rows are locked while a predefined sensor is
        // selected. Each later edit then works on an open row.
        change(wizard, "Predefined sensors", long{userDefined});
        for (int i = 0; i < 3; ++i)
        {
            change(wizard, wxString::Format("Point %d - Temperature [°C]", i), long{points[i].first});
            change(wizard, wxString::Format("Point %d - Sensor resistance [Ohm]", i), long{points[i].second});
        }
    }

    // The choice value of "User defined". Predefined sensors use their index in the manager's
    // list, so 0 is the first one.
    static constexpr int userDefined = 255;

    eSingleOwner<eCalibrationManager> calibrations{theCalibrationManager};
    eMapTable& coolant = tableAt(coolantTable);
};
} // namespace

TEST_F(Wizards, TheTemperatureWizardWritesTheFixedLayoutFromTheUsersPoints)
{
    eTemperatureWizard wizard{nullptr, "Temperature sensor wizard", coolant, 10};
    // Nothing is predefined: the wizard starts on the user's own points, with the definitions' defaults.
    EXPECT_EQ(shown(wizard, "Predefined sensors"), "User defined");
    EXPECT_EQ(shown(wizard, "Point 0 - Temperature [°C]"), "-40");
    EXPECT_EQ(shown(wizard, "Point 2 - Sensor resistance [Ohm]"), "200");
    EXPECT_TRUE(rowOf(wizard, "Point 0 - Temperature [°C]").IsEnabled());

    enterPoints(wizard, {{{-40, 50000}, {0, 4000}, {120, 200}}});
    change(wizard, "Rx value (pullup) [Ohm]", 2200L);
    // Without best fit the wizard uses its fixed layout, so the cell count and the usable range no
    // longer matter and their rows are locked.
    change(wizard, "Use table best fit for a sensor", false);
    EXPECT_FALSE(rowOf(wizard, "Number of X axis cells").IsEnabled());
    EXPECT_FALSE(rowOf(wizard, "Max usable temperature [°C]").IsEnabled());
    pressOk(wizard);

    ASSERT_TRUE(wizard.accepted());
    EXPECT_EQ(coolant.width(), 20);
    // A height of 0 stands for a table without a Y axis. Its cells are still read at row 0.
    EXPECT_EQ(coolant.height(), 0);
    // Cells are tenths of a degree, so 649 is 64.9 degrees. The numbers fit a divider fed from 5
    // V: 1000 mV across the sensor with 2200 Ohm above it gives 2200 * 1 / 4 = 550 Ohm, which lies
    // between the points 4000 Ohm at 0 and 200 Ohm at 120 degrees. At 4000 mV it is 2200 * 4 / 1 =
    // 8800 Ohm, hence a value below zero.
    EXPECT_EQ(cellAtMillivolts(coolant, 1000), 649);
    EXPECT_EQ(cellAtMillivolts(coolant, 2000), 275);
    EXPECT_EQ(cellAtMillivolts(coolant, 4000), -162);
    // The fixed layout also updates the remembered count, which matches the width of 20 written
    // above.
    EXPECT_EQ(temperatureCellCount, 20);
}

TEST_F(Wizards, TheBestFitTakesTheChosenCellCountAndTheNextWizardStartsWithIt)
{
    {
        eTemperatureWizard wizard{nullptr, "Temperature sensor wizard", coolant, 10};
        change(wizard, "Use table best fit for a sensor", true);
        change(wizard, "Number of X axis cells", 12L);
        pressOk(wizard);
        ASSERT_TRUE(wizard.accepted());
    }
    EXPECT_EQ(coolant.width(), 12);
    EXPECT_EQ(temperatureCellCount, 12);
    // The usable range bounds the samples: -40 to 120 degrees in tenths.
    EXPECT_NEAR(coolant.getRawCell(0, 0), 1200, 10);
    EXPECT_GE(coolant.getRawCell(11, 0), -400);

    // Built after the first wizard was accepted, so it shows that the count passes through the
    // global and not through the dialog, which is gone by now.
    eTemperatureWizard next{nullptr, "Temperature sensor wizard", coolant, 10};
    EXPECT_EQ(shown(next, "Number of X axis cells"), "12");
}

TEST_F(Wizards, PointsThatGiveNoCurveShowTheErrorAndChangeNothing)
{
    // Neither the fixture's starting count nor the 12 entered below, so a count stored too early
    // would show up at the end.
    temperatureCellCount = 7;
    const eBytes before = blockOf(coolant);
    eTemperatureWizard wizard{nullptr, "Temperature sensor wizard", coolant, 10};
    change(wizard, "Number of X axis cells", 12L);
    // Two points at 20 degrees with the same resistance are really one point, and three distinct
    // ones are needed for a curve.
    enterPoints(wizard, {{{20, 2500}, {20, 2500}, {120, 200}}});
    EXPECT_EQ(errorWindowTextAfterOk(wizard), "Cannot generate sensor calibration. Please check entered values!");
    EXPECT_FALSE(wizard.accepted());
    EXPECT_EQ(blockOf(coolant), before);
    EXPECT_EQ(temperatureCellCount, 7);
}

TEST_F(Wizards, TableMemoryIsCheckedForTheCellCountThatOkProduces)
{
    // The table opens with as many columns as the wizard starts with, so the opener's check passes; a column of
    // 16-bit bin and cell is all the room that is left.
    temperatureCellCount = static_cast<uint8_t>(coolant.width());
    constexpr int columnBytes = 2 + 2;
    // Shrinks the table area until exactly one column fits. With 100 bytes free, for example, the
    // size drops by 100 - 4 = 96 and 4 bytes remain.
    theMemoryMap->initialTablesSize -= getFreeTableSpace() - columnBytes;
    const eBytes before = blockOf(coolant);
    const uint8_t cellsBefore = temperatureCellCount;

    eTemperatureWizard wizard{nullptr, "Temperature sensor wizard", coolant, 10};
    // The entered count needs far more than the one spare column, so the refusal must come from OK
    // looking at the new width and not at the one the wizard opened with.
    change(wizard, "Number of X axis cells", 32L);
    pressOk(wizard);
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Not enough free table memory for Create table."));
    EXPECT_FALSE(wizard.accepted());
    EXPECT_EQ(blockOf(coolant), before);
    // The count is remembered only when the table was really written.
    EXPECT_EQ(temperatureCellCount, cellsBefore);

    // The boundary case: one column more takes exactly the 4 bytes left. It is entered in the same
    // wizard, so a refusal must leave the dialog usable for another try.
    change(wizard, "Number of X axis cells", long{cellsBefore + 1});
    pressOk(wizard);
    EXPECT_TRUE(wizard.accepted());
    EXPECT_EQ(coolant.width(), cellsBefore + 1);
}

TEST_F(Wizards, APredefinedTemperatureSensorLocksThePointsAndIsComputedAtFullWidth)
{
    // Above 65535 Ohm and 127 degrees, which would wrap if they were narrowed.
    theCalibrationManager->tempSensors = {{-20, 25, 150, 100000, 10000, 300, "Wide"},
                                          {-40, 0, 120, 50000, 4000, 200, "Second"}};
    // With definitions present the first one is selected at once, and the usable range follows its
    // outer points, here -20 and 150.
    eTemperatureWizard wizard{nullptr, "Temperature sensor wizard", coolant, 10};
    EXPECT_EQ(shown(wizard, "Predefined sensors"), "Wide");
    EXPECT_EQ(shown(wizard, "Point 0 - Sensor resistance [Ohm]"), "100000");
    EXPECT_EQ(shown(wizard, "Min usable temperature [°C]"), "-20");
    EXPECT_EQ(shown(wizard, "Max usable temperature [°C]"), "150");
    EXPECT_FALSE(rowOf(wizard, "Point 2 - Temperature [°C]").IsEnabled());

    // Going back to the user's points unlocks the rows but keeps the sensor's numbers as a
    // starting point, so 150 stays in place.
    change(wizard, "Predefined sensors", long{userDefined});
    EXPECT_TRUE(rowOf(wizard, "Point 2 - Temperature [°C]").IsEnabled());
    EXPECT_EQ(shown(wizard, "Point 2 - Temperature [°C]"), "150");
    change(wizard, "Predefined sensors", 1L);
    EXPECT_EQ(shown(wizard, "Point 2 - Temperature [°C]"), "120");
    // A change to a point means that the rows no longer describe the sensor, so the selection
    // drops to "User defined" by itself. The grid call reaches the row although it is locked for
    // the user.
    change(wizard, "Point 1 - Temperature [°C]", 5L);
    EXPECT_EQ(shown(wizard, "Predefined sensors"), "User defined");

    // Selecting the first sensor again has to restore all its points, because the expected cells
    // below are computed from them and not from the edit just made.
    change(wizard, "Predefined sensors", 0L);
    change(wizard, "Number of X axis cells", 16L);
    pressOk(wizard);
    ASSERT_TRUE(wizard.accepted());
    // Stops here on a wrong width, since cell 15 is read next.
    ASSERT_EQ(coolant.width(), 16);
    // From the hottest sample at the lowest voltage to the coldest at the highest.
    EXPECT_NEAR(coolant.getRawCell(0, 0), 1500, 20);
    EXPECT_NEAR(coolant.getRawCell(15, 0), -200, 20);
}

namespace
{
// One entry of a packet: its code and the bytes that belong to it, without the length field.
struct eItemWrite
{
    eItem item;
    eBytes payload;
};

// Splits a packet into its items. Each starts with a code byte; only codes with a payload carry a
// 16-bit length and that many bytes after it. Reading a length for the other codes would swallow
// the start of the next item. The loop also stops once the reader has run past the end, so a
// truncated packet cannot keep it going.
std::vector<eItemWrite> itemsOf(const eBytes& packet)
{
    std::vector<eItemWrite> items;
    for (eByteReader in{packet}; !in.atEnd() && !in.overran();)
    {
        const auto item = static_cast<eItem>(in.u8());
        const eByteSpan payload = in.bytes(hasPayload(item) ? in.u16() : 0);
        // The payload is copied, so the result can be used without the packet.
        items.push_back({item, {payload.begin(), payload.end()}});
    }
    return items;
}

// Adds what the pressure tests need: the manifold table, the description of its sensor and a link
// that records the packets sent.
class PressureWizard : public Wizards
{
protected:
    // Points config at the table and keeps the sensor description in the fixture. The returned
    // reference refers to that member, so the next call replaces what it shows. Tests that use
    // sensor or sensorType must call this first.
    const eSensorWizardInfo& sensorOf(eMapTable& table)
    {
        config.setTable(&table, theMemoryMap->indexOfTable(table));
        sensor = config.getSensorWizard();
        if (!sensor || sensor->kind != eSensorWizardKind::Pressure)
            throw std::runtime_error("no pressure sensor");
        return *sensor;
    }

    // Reads the type from the device image and not from the wizard, so it shows what was really
    // stored. Calling it before sensorOf would dereference an empty optional.
    int32_t sensorType() const { return sensor->sensorTypeField->getRawValueAt(sensor->location); }

    eMapTable& manifold = tableAt(manifoldTable);
    eTableConfig config;
    std::optional<eSensorWizardInfo> sensor;
    eRecordingLink link;
};
} // namespace

TEST_F(PressureWizard, TheManifoldTableNeedsAnAbsoluteSensorAndGetsCellsAndTypeInOnePacket)
{
    ePressureWizard wizard{nullptr, "Pressure sensor wizard", manifold, sensorOf(manifold)};
    // It opens on the points and the type that OK would overwrite.
    EXPECT_EQ(shown(wizard, "Predefined sensors"), "User defined");
    EXPECT_EQ(shown(wizard, "Sensor type"), "Absolute");
    // Bins are millivolts and cells tenths of a kPa, so a bin of 500 shows as 0.5 and a cell of
    // 2500 as 250.
    EXPECT_EQ(shown(wizard, "Point 1 - Voltage"), wxString::Format("%g", manifold.xAxis().getRawBin(0) / 1000.0));
    EXPECT_EQ(shown(wizard, "Point 2 - Pressure"), wxString::Format("%g", manifold.getRawCell(1, 0) / 10.0));
    EXPECT_EQ(unitsOf(wizard, "Point 2 - Pressure"), "  [kPa]");
    EXPECT_EQ(unitsOf(wizard, "Point 1 - Voltage"), "  [V]");
    EXPECT_TRUE(rowOf(wizard, "Point 1 - Voltage").IsEnabled());
    // Choice 1 is gauge pressure, which the units of the pressure rows reflect at once.
    change(wizard, "Sensor type", 1L);
    EXPECT_EQ(unitsOf(wizard, "Point 2 - Pressure"), "  [kPa g]");

    const eBytes before = blockOf(manifold);
    // This table accepts only an absolute sensor. The refusal must come before the first write, so
    // neither the block changes nor a packet is sent.
    pressOk(wizard);
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("The 'Absolute' sensor type is required for this measurement."));
    EXPECT_FALSE(wizard.accepted());
    EXPECT_EQ(blockOf(manifold), before);
    EXPECT_THAT(link.packets, IsEmpty());

    change(wizard, "Sensor type", 0L);
    EXPECT_EQ(unitsOf(wizard, "Point 1 - Pressure"), "  [kPa]");
    change(wizard, "Point 1 - Voltage", 0.5);
    change(wizard, "Point 2 - Voltage", 4.5);
    change(wizard, "Point 1 - Pressure", 0.25); // Tenths of a kPa: 2.5 rounds away from zero.
    change(wizard, "Point 2 - Pressure", 250.0);
    EXPECT_EQ(shown(wizard, "Predefined sensors"), "User defined");
    // Puts the other type into the image behind the wizard's back. Otherwise the type could
    // already be 0, and the check after OK would pass even if nothing had been written.
    sensor->sensorTypeField->setRawValue(getValuePointer(sensor->location), 1);
    pressOk(wizard);
    ASSERT_TRUE(wizard.accepted());

    EXPECT_EQ(manifold.width(), 2);
    EXPECT_EQ(manifold.xAxis().getRawBin(0), 500);
    EXPECT_EQ(manifold.xAxis().getRawBin(1), 4500);
    EXPECT_EQ(manifold.getRawCell(0, 0), 3);
    EXPECT_EQ(manifold.getRawCell(1, 0), 2500);
    EXPECT_EQ(sensorType(), 0);

    // Type and cells must travel together, so a single packet is expected, with the type ahead of
    // the tables.
    ASSERT_EQ(link.packets.size(), 1u);
    std::vector<eItem> codes;
    for (const eItemWrite& write : itemsOf(link.packets[0]))
        codes.push_back(write.item);
    EXPECT_THAT(codes, ElementsAre(eItem::writeImage, eItem::writeTables));
    const eBytes typeWrite = itemsOf(link.packets[0])[0].payload;
    // Guards the fixed positions read below: the first two bytes are the address of the type field
    // within the image, and the fifth is its new value.
    ASSERT_EQ(typeWrite.size(), 5u);
    EXPECT_EQ(loadU16(&typeWrite[0]), sensor->location + sensor->sensorTypeField->offset);
    EXPECT_EQ(typeWrite[4], 0);
}

TEST_F(PressureWizard, OnlyGridsOfTheDevicesImageOfferThePressureWizard)
{
    eSensorWizards wizards;
    addSensorWizards(wizards);
    // Called for its side effect: it selects the manifold table in config, which findFor looks at.
    sensorOf(manifold);
    const eSensorWizard* pressure = wizards.findFor(config, true);
    ASSERT_TRUE(pressure);
    EXPECT_TRUE(pressure->sendsItself);
    EXPECT_EQ(pressure->columns(), 2);
    // With the flag false the grid shows a private copy, and no wizard is offered for the manifold
    // table then.
    EXPECT_FALSE(wizards.findFor(config, false));

    // The temperature wizard also serves a private copy; its opener sends the table.
    temperatureCellCount = 9;
    config.setTable(&coolant, theMemoryMap->indexOfTable(coolant));
    const eSensorWizard* temperature = wizards.findFor(config, false);
    ASSERT_TRUE(temperature);
    EXPECT_FALSE(temperature->sendsItself);
    // The column count follows the remembered cell count, while the pressure wizard has two
    // columns for its two points.
    EXPECT_EQ(temperature->columns(), 9);
}

// Each wizard's change is a step of its own: undo after a wizard leaves an earlier import in place.
TEST_F(PressureWizard, EachWizardIsAnUndoStepOfItsOwn)
{
    eMapVariable& lambdaCount = variableAt("sensors/lambdaCount");
    // Picks a value other than the current one, so that the import is a real change and the final
    // check can tell whether it survived.
    const int32_t imported = lambdaCount.getRawValueAt() == 2 ? 3 : 2;
    // The step is opened before the variable is written, so the write belongs to it.
    theUndoHistory->push("CANX import");
    ePacketBuilder ignored;
    lambdaCount.setRawValueAt(imported, 0, ignored);
    const eBytes coolantBefore = blockOf(coolant);
    const eBytes manifoldBefore = blockOf(manifold);
    // Counted after the import, so the wizards' steps must appear at this index and the next.
    const int stepsBefore = theUndoHistory->count();

    eTemperatureWizard temperature{nullptr, "Temperature sensor wizard", coolant, 10};
    enterPoints(temperature, {{{-40, 50000}, {0, 4000}, {120, 200}}});
    pressOk(temperature);
    ASSERT_TRUE(temperature.accepted());
    ePressureWizard pressure{nullptr, "Pressure sensor wizard", manifold, sensorOf(manifold)};
    // Makes sure of the type that the table requires, as OK would otherwise be refused.
    change(pressure, "Sensor type", 0L);
    change(pressure, "Point 2 - Pressure", 250.0);
    pressOk(pressure);
    ASSERT_TRUE(pressure.accepted());
    const eBytes coolantAfter = blockOf(coolant);
    ASSERT_NE(coolantAfter, coolantBefore);
    ASSERT_NE(blockOf(manifold), manifoldBefore);

    ASSERT_EQ(theUndoHistory->count(), stepsBefore + 2);
    EXPECT_EQ(theUndoHistory->stepName(stepsBefore), "Temperature sensor wizard");
    EXPECT_EQ(theUndoHistory->stepName(stepsBefore + 1), "Pressure sensor wizard");

    // Steps are undone in reverse order: the first undo restores only the manifold table, and the
    // coolant table keeps the temperature wizard's result until the second.
    theUndoHistory->undo();
    EXPECT_EQ(blockOf(manifold), manifoldBefore);
    EXPECT_EQ(blockOf(coolant), coolantAfter);
    theUndoHistory->undo();
    EXPECT_EQ(blockOf(coolant), coolantBefore);
    EXPECT_EQ(lambdaCount.getRawValueAt(), imported);
    // The position lies just behind the last step still applied, so the one before it must be the
    // import again.
    EXPECT_EQ(theUndoHistory->stepName(theUndoHistory->position() - 1), "CANX import");
}

TEST_F(PressureWizard, PointsAreCheckedBeforeAnythingIsWritten)
{
    struct eCase
    {
        double voltage1, pressure1, voltage2, pressure2;
        std::string message;
    };
    // The first three cases have equal voltages, falling voltages and equal pressures, none of
    // which gives a usable line. In the fourth both pressures are too high and only point 1 is
    // reported. In the fifth 700.1 misses the limit by a single raw step of a tenth.
    const std::vector<eCase> cases{
        {2.0, 0, 2.0, 100, "Wrong values entered"},
        {3.0, 0, 2.0, 100, "Wrong values entered"},
        {0.5, 100, 4.5, 100, "Wrong values entered"},
        {0.5, 800, 4.5, 900, "Pressure value at Point 1 is outside of the calibration range [0.0..700.0]."},
        {0.5, 0, 4.5, 700.1, "Pressure value at Point 2 is outside of the calibration range [0.0..700.0]."},
        {0.5, 0, 4.5, 700, ""},   // The table's maximum is within the range.
        {0.5, 300, 4.5, 100, ""}, // A falling sensor.
    };
    for (const eCase& test : cases)
    {
        // The link is shared by the cases. Without clearing it, the packet of an accepted case
        // would count towards the next one.
        link.packets.clear();
        ePressureWizard wizard{nullptr, "Pressure sensor wizard", manifold, sensorOf(manifold)};
        // Set in each case so that the message comes from the points and not from the check of the
        // sensor type.
        change(wizard, "Sensor type", 0L);
        change(wizard, "Point 1 - Voltage", test.voltage1);
        change(wizard, "Point 1 - Pressure", test.pressure1);
        change(wizard, "Point 2 - Voltage", test.voltage2);
        change(wizard, "Point 2 - Pressure", test.pressure2);
        pressOk(wizard);
        const std::vector<std::string> messages = prompter.takeMessages();
        if (test.message.empty())
        {
            EXPECT_THAT(messages, IsEmpty()) << test.pressure2;
            // Compares the scaled value, so 700 kPa is expected here and not the raw 7000.
            EXPECT_EQ(manifold.getCellValue(1, 0), test.pressure2);
            EXPECT_EQ(link.packets.size(), 1u);
        }
        else
        {
            EXPECT_THAT(messages, ElementsAre(test.message)) << test.pressure2;
            EXPECT_THAT(link.packets, IsEmpty());
        }
        // Accepted exactly when no message is expected, so a refusal must also keep the wizard
        // from being accepted.
        EXPECT_EQ(wizard.accepted(), test.message.empty());
    }
}

TEST_F(PressureWizard, ItOpensOnThePredefinedSensorThatTheTableHolds)
{
    // The definitions below are derived from the table's own content, so the match does not depend
    // on the numbers the model comes with.
    const double voltage1 = manifold.xAxis().getRawBin(0) / 1000.0;
    const double voltage2 = manifold.xAxis().getRawBin(1) / 1000.0;
    const double pressure1 = manifold.getRawCell(0, 0) / 10.0;
    const double pressure2 = manifold.getRawCell(1, 0) / 10.0;
    // Only the third entry agrees in all points and in the type. The first differs by 50 kPa in
    // one pressure, the second only in being gauge, so a search that compares less would stop too
    // early.
    theCalibrationManager->pressureSensors = {
        {voltage1, voltage2, pressure1, pressure2 + 50, "Longer range", ePressureSensorType::absolute},
        {voltage1, voltage2, pressure1, pressure2, "Gauge twin", ePressureSensorType::gauge},
        {voltage1, voltage2, pressure1, pressure2, "Stock", ePressureSensorType::absolute}};
    ePressureWizard wizard{nullptr, "Pressure sensor wizard", manifold, sensorOf(manifold)};
    EXPECT_EQ(shown(wizard, "Predefined sensors"), "Stock");
    EXPECT_FALSE(rowOf(wizard, "Point 1 - Voltage").IsEnabled());
}

TEST_F(PressureWizard, APredefinedSensorLocksItsRowsUntilAPointIsEdited)
{
    theCalibrationManager->pressureSensors = {{0.2, 4.8, 15, 115, "Baro", ePressureSensorType::absolute},
                                              {0.5, 4.5, 0, 1000, "Oil", ePressureSensorType::gauge}};
    ePressureWizard wizard{nullptr, "Pressure sensor wizard", manifold, sensorOf(manifold)};
    // The table holds neither.
    EXPECT_EQ(shown(wizard, "Predefined sensors"), "User defined");
    // Selecting a sensor fills in its points, type and units and locks the rows, although the
    // table still holds something else.
    change(wizard, "Predefined sensors", 0L);
    EXPECT_EQ(shown(wizard, "Predefined sensors"), "Baro");
    EXPECT_EQ(shown(wizard, "Point 2 - Pressure"), "115");
    EXPECT_EQ(unitsOf(wizard, "Point 2 - Pressure"), "  [kPa]");
    for (const char* row : {"Sensor type", "Point 1 - Voltage", "Point 2 - Pressure"})
        EXPECT_FALSE(rowOf(wizard, row).IsEnabled()) << row;

    change(wizard, "Predefined sensors", 1L);
    EXPECT_EQ(shown(wizard, "Sensor type"), "Gauge");
    EXPECT_EQ(unitsOf(wizard, "Point 2 - Pressure"), "  [kPa g]");
    change(wizard, "Predefined sensors", 255L);
    EXPECT_TRUE(rowOf(wizard, "Point 1 - Voltage").IsEnabled());
    // The pressure of "Oil" is kept when the selection changes to the user's points. It exceeds
    // the manifold table's 700 kPa, but ranges are checked only on OK.
    EXPECT_EQ(shown(wizard, "Point 2 - Pressure"), "1000");
    change(wizard, "Predefined sensors", 0L);
    change(wizard, "Point 1 - Voltage", 0.3);
    EXPECT_EQ(shown(wizard, "Predefined sensors"), "User defined");
}

TEST_F(Wizards, EveryShippedDefinitionGivesACalibration)
{
    // Fills the empty manager from the data folder. Any message raised while loading counts as a
    // failure.
    theCalibrationManager->initialize(getDataFolder());
    EXPECT_THAT(prompter.takeMessages(), IsEmpty());
    const eCalibrationManager& shipped = *theCalibrationManager;
    // An empty list would let its loop below pass without checking anything, so the test stops
    // here.
    ASSERT_FALSE(shipped.tempSensors.empty() || shipped.pressureSensors.empty() || shipped.mafSensors.empty() ||
                 shipped.injectors.empty() || shipped.coils.empty());

    for (const eTempSensorCal& sensor : shipped.tempSensors)
    {
        const eTempSensorPoints points{{sensor.temperature1, sensor.temperature2, sensor.temperature3},
                                       {static_cast<uint32_t>(sensor.value1), static_cast<uint32_t>(sensor.value2),
                                        static_cast<uint32_t>(sensor.value3)}};
        // The points must run from cold to hot with falling resistance, the order in which the
        // wizard's own points are given too.
        EXPECT_TRUE(sensor.temperature1 < sensor.temperature2 && sensor.temperature2 < sensor.temperature3 &&
                    sensor.value1 > sensor.value2 && sensor.value2 > sensor.value3)
            << sensor.name;
        eTempSensorCurve curve;
        eTempCurveTable table;
        // Takes the sensor's outer temperatures as the limits and asks for 20 cells, so a
        // definition that gives no curve or too few cells is named in the failure.
        EXPECT_TRUE(curve.compute(points, tempCurveRange(coolant), true, 2200, 10, 20, sensor.temperature1,
                                  sensor.temperature3, table))
            << sensor.name;
        EXPECT_EQ(table.cells.size(), 20u) << sensor.name;
    }

    const eMapTable& manifold = tableAt("sensors/map/sensor/calibration");
    // Turns the largest raw value into kPa. The cast comes before the division, which would
    // otherwise drop the fraction.
    const double manifoldHigh = manifold.max * static_cast<double>(manifold.multiplier) / manifold.divider;
    for (const ePressureSensorCal& sensor : shipped.pressureSensors)
    {
        EXPECT_TRUE(sensor.voltage1 < sensor.voltage2 && sensor.value1 < sensor.value2) << sensor.name;
        // The limit concerns absolute sensors only, since the manifold table refuses gauge ones.
        // For those the condition holds without looking at the pressure.
        EXPECT_TRUE(sensor.type != ePressureSensorType::absolute || sensor.value2 <= manifoldHigh) << sensor.name;
    }

    // Dead and dwell times fall as the battery voltage rises; air flow grows with the sensor's voltage.
    const auto falls = [](const auto& values) { return std::ranges::is_sorted(values, std::greater<>{}); };
    // In a falling list the last value is the smallest, so a positive one proves that all are
    // positive. Equal neighbours are allowed.
    for (const eInjectorsCal& injector : shipped.injectors)
        EXPECT_TRUE(injector.values.back() > 0 && falls(injector.values)) << injector.name();
    for (const eCoilsCal& coil : shipped.coils)
        EXPECT_TRUE(coil.values.back() > 0 && falls(coil.values)) << coil.name();
    // Here the last value is the largest, so the check only rules out a list without any positive
    // flow. A first value of zero is fine.
    for (const eMafSensorCal& sensor : shipped.mafSensors)
        EXPECT_TRUE(sensor.values.back() > 0 && std::ranges::is_sorted(sensor.values)) << sensor.name();
}
