/*
 * Runs the sensor wizards in the started application and checks that their results reach the
 * table, the undo history and the device. withModalDialog takes an action that opens a dialog and
 * a handler that works in it while it is open; the handler fills rows by their labels and presses
 * OK. Three fixtures set the scene: a table pane for the temperature and pressure wizards, a
 * twelve-column table for the coil, injector and MAF wizards, and an installation without sensor
 * definitions. Wizard changes are compared with the undo count taken beforehand.
 */
#include "Model/Sensors/CalibrationManager.h"
#include "Model/Sensors/TempSensorCurve.h"
#include "Model/Tables/TableContent.h"
#include "Model/Undo/UndoHistory.h"
#include "Platform/Folders.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Sensors/DefinitionWizards.h"
#include "UI/Sensors/PressureSensorWizard.h"
#include "UI/Sensors/TempSensorWizard.h"
#include "UI/Tables/TableWindow.h"

#include <wx/textctrl.h>

#include <filesystem>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// Changes a row as a user would: ChangePropertyValue validates and sends the change event, which a
// plain setting of the value would not do, so the wizard's reactions take part in the test. A
// missing row fails the test and ends this helper, but not its caller.
void change(wxDialog& dialog, const wxString& label, const wxVariant& value)
{
    ePropertyGrid* rows = dynamic_cast<ePropertyWindow&>(dialog).grid();
    wxPGProperty* row = rows->GetPropertyByLabel(label);
    ASSERT_TRUE(row) << label;
    rows->ChangePropertyValue(row, value);
}

// A missing row gives a text that names the label, so the comparison in the test fails with a
// useful message instead of a crash.
wxString shown(ePropertyWindow& window, const wxString& label)
{
    wxPGProperty* row = window.grid()->GetPropertyByLabel(label);
    return row ? row->GetDisplayedString() : "(no row " + label + ")";
}

// Presses the real button, so that the wizard's own handling of OK runs. Ending the dialog
// directly would pass that by.
void accept(wxDialog& dialog)
{
    click(dialog.FindWindow(wxID_OK));
}

// Holds one table pane. The pointers are empty until open has run, and config and table depend on
// them, so open has to come first.
class SensorWizardPane : public eApplicationTest
{
protected:
    void open(const wxString& path)
    {
        pane = &openPane<eTableWindow>(paneType::table, path);
        grid = &pane->tab().grid();
    }

    eTableConfig& config() const { return pane->tab().config(); }
    eMapTable& table() const { return config().table(); }

    eTableWindow* pane = nullptr;
    eTableGridCtrl* grid = nullptr;
};
} // namespace

TEST_F(SensorWizardPane, TheCellMenuRunsTheTemperatureWizardAndTheDeviceGetsTheTable)
{
    // The shipped definitions are loaded at start-up, the first one chosen.
    ASSERT_FALSE(theCalibrationManager->tempSensors.empty());
    // Fixes the number of cells before the wizard opens. The twenty columns and the position of
    // the 1 V bin checked below follow from it.
    temperatureCellCount = fixedTempCurveCells;
    open("sensors/clt/calibration");
    const int undoSteps = theUndoHistory->count();

    const wxRect cell = grid->cellRect({0, 0});
    // Two waits are nested: a right click in the middle of the cell opens the menu, the key t
    // picks the wizard, and the dialog that follows goes to the handler. The wizard is modal, so
    // the click does not return before the handler has closed it.
    withModalDialog([&] { withPopupMenu([&] { clickAt(grid, cell.GetPosition() + cell.GetSize() / 2, 3); }, {"t"}); },
                    [&](wxDialog& dialog) {
                        EXPECT_EQ(dialog.GetTitle(), "Temperature sensor wizard");
                        auto& wizard = dynamic_cast<eTemperatureWizard&>(dialog);
                        EXPECT_EQ(shown(wizard, "Predefined sensors"), theCalibrationManager->tempSensors[0].name);
                        // 255 is no index into the sensor list but the choice of the user's own
                        // points, made before the points are entered.
                        change(dialog, "Predefined sensors", 255L);
                        const std::array<std::pair<long, long>, 3> points{{{-40, 50000}, {0, 4000}, {120, 200}}};
                        for (int i = 0; i < 3; ++i)
                        {
                            // These labels count from 0, unlike those of the pressure wizard,
                            // which begin at Point 1.
                            change(dialog, wxString::Format("Point %d - Temperature [°C]", i), points[i].first);
                            change(dialog, wxString::Format("Point %d - Sensor resistance [Ohm]", i), points[i].second);
                        }
                        // Without best fit the bins keep the fixed layout, and that makes the
                        // column and cell numbers below predictable.
                        change(dialog, "Use table best fit for a sensor", false);
                        accept(dialog);
                    });

    ASSERT_EQ(config().getColumns(), 20);
    // Bins in millivolts: the seventh of the fixed layout lies at 1 V.
    EXPECT_EQ(table().xAxis().getRawBin(7), 1000);
    // The table holds tenths of a degree, so 649 is 64.9 °C. That lies between the entered points
    // at 0 and 120 °C.
    EXPECT_EQ(table().getRawCell(7, 0), 649);
    EXPECT_TRUE(deviceHoldsImage());
    // The wizard's change is a step of its own, and undo takes it back in the device too.
    ASSERT_EQ(theUndoHistory->count(), undoSteps + 1);
    EXPECT_EQ(theUndoHistory->stepName(undoSteps), "Temperature sensor wizard");
    theUndoHistory->undo();
    // The table had another width before, so a different column count shows that undo restored the
    // layout as well as the cells.
    EXPECT_NE(config().getColumns(), 20);
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(SensorWizardPane, TheManifoldPressureWizardSendsTableAndTypeToTheDevice)
{
    ASSERT_FALSE(theCalibrationManager->pressureSensors.empty());
    const ePressureSensorCal& first = theCalibrationManager->pressureSensors[0];
    // The handler expects to read Absolute once this sensor is chosen, so the definition is
    // checked first.
    ASSERT_EQ(first.type, ePressureSensorType::absolute);
    open("sensors/map/sensor/calibration");
    const int undoSteps = theUndoHistory->count();
    withModalDialog([&] { grid->runSensorWizard(); },
                    [&](wxDialog& dialog) {
                        EXPECT_EQ(dialog.GetTitle(), "Pressure sensor wizard");
                        // It opens on the table's own points, which no predefined sensor has.
                        auto& wizard = dynamic_cast<ePressureWizard&>(dialog);
                        EXPECT_EQ(shown(wizard, "Predefined sensors"), "User defined");
                        // Raw cells are tenths of the pressure shown. The second point is the
                        // second cell.
                        EXPECT_EQ(shown(wizard, "Point 2 - Pressure"),
                                  wxString::Format("%g", table().getRawCell(1, 0) / 10.0));
                        // A predefined sensor locks its rows.
                        change(dialog, "Predefined sensors", 0L);
                        EXPECT_FALSE(wizard.grid()->GetPropertyByLabel("Point 1 - Voltage")->IsEnabled());
                        EXPECT_EQ(shown(wizard, "Sensor type"), "Absolute");
                        accept(dialog);
                    });
    // Opened again, it shows the sensor that the table now holds.
    withModalDialog([&] { grid->runSensorWizard(); },
                    [&](wxDialog& dialog) {
                        EXPECT_EQ(shown(dynamic_cast<ePressureWizard&>(dialog), "Predefined sensors"), first.name);
                        // Leaving by Cancel must not store anything: the undo count below still
                        // allows for one step.
                        dialog.EndModal(wxID_CANCEL);
                    });

    ASSERT_EQ(config().getColumns(), 2);
    // The table has one decimal, so a pressure goes in times 10, rounded to the nearest whole
    // number.
    EXPECT_EQ(table().getRawCell(0, 0), std::lround(first.value1 * 10));
    EXPECT_EQ(table().getRawCell(1, 0), std::lround(first.value2 * 10));
    EXPECT_TRUE(deviceHoldsImage());
    ASSERT_EQ(theUndoHistory->count(), undoSteps + 1);
    EXPECT_EQ(theUndoHistory->stepName(undoSteps), "Pressure sensor wizard");
    theUndoHistory->undo();
    EXPECT_TRUE(deviceHoldsImage());
}

namespace
{
// Writes the 12 values of a definition into the first row of this table, which is given 12 columns.
class DefinitionWizard : public eApplicationTest
{
protected:
    // The base class starts the application, and the table exists only after that. The columns can
    // be set no earlier.
    void SetUp() override
    {
        eApplicationTest::SetUp();
        setColumns(eTableRowWizard::valueCount);
    }

    // Resizes the table to one row with rising bins from 0.3 in steps of 0.3. The change goes into
    // the image and to the device directly. Without the write to the device, the later comparison
    // of device and image would fail for reasons that have nothing to do with the wizard.
    void setColumns(int columns)
    {
        eTableContent content;
        content.loadFromTable(table());
        content.resize(columns, 1);
        for (int i = 0; i < columns; ++i)
            content.xAxis.setBinValue(i, 0.3 * (i + 1));
        ASSERT_TRUE(content.storeToTable(table()));
        theCommManager->writeWholeTable(table());
    }

    // The first row in display units, as long as the table is wide.
    std::vector<double> cells() const
    {
        std::vector<double> values;
        for (int i = 0; i < table().width(); ++i)
            values.push_back(table().getCellValue(i, 0));
        return values;
    }

    // Tenths of a degree: the coil values keep one decimal.
    static eMapTable& table() { return tableAt("sensors/clt/calibration"); }
    // An ordinary variable that serves here as the place where a wizard stores the chosen index.
    static eMapVariable& selection() { return variableAt("sensors/lambdaCount"); }
};
} // namespace

TEST_F(DefinitionWizard, TheThirdCoilGoesIntoTheTableAndItsIndexIntoTheVariableAsOneStep)
{
    ASSERT_EQ(theCalibrationManager->coils.size(), 3u);
    const int undoSteps = theUndoHistory->count();
    // The wizard lives inside the action, and showModal blocks until the handler has pressed OK.
    // The checks after it therefore see the finished result.
    withModalDialog(
        [&] {
            eCoilsWizard wizard{theMainFrame.get(), "Coils", table(), selection()};
            wizard.showModal();
        },
        [&](wxDialog& dialog) {
            change(dialog, "Predefined coils", 2L);
            accept(dialog);
        });

    // Each raw value over 20, within the one decimal that the table keeps.
    std::vector<double> expected;
    for (const int32_t raw : theCalibrationManager->coils[2].values)
        expected.push_back(raw / 20.0);
    // Rounding to one decimal is off by 0.05 at most; the remaining 0.001 allows for
    // floating-point error.
    EXPECT_THAT(cells(), testing::Pointwise(testing::DoubleNear(0.051), expected));
    EXPECT_EQ(cells().front(), 8.0); // A0 = 160, over 20.
    EXPECT_EQ(selection().getRawValueAt(), 2);
    // Table and index variable change together, so a single undo step has to cover both.
    ASSERT_EQ(theUndoHistory->count(), undoSteps + 1);
    EXPECT_EQ(theUndoHistory->stepName(undoSteps), "Ignition coil wizard");
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(DefinitionWizard, OkWritesNothingWithoutAValidChoiceOrTwelveColumns)
{
    // With the first injector chosen, or with the choice as the window opened. The messages OK gives.
    const auto pressOk = [&](bool chooseFirst) {
        std::vector<std::string> messages;
        withModalDialog(
            [&] {
                eInjectorsWizard wizard{theMainFrame.get(), "Injectors", table(), selection()};
                wizard.showModal();
            },
            [&](wxDialog& dialog) {
                if (chooseFirst)
                    change(dialog, "Predefined injectors", 0L);
                accept(dialog);
                messages = prompter.takeMessages();
            });
        return messages;
    };

    // The variable names no definition when the wizard opens, so it offers no choice to take.
    selection().setRawValue(getValuePointer(0), 3);
    // A copy of the table's bytes, since the block itself would change along with any write.
    const eBytes before{table().block(), table().block() + table().blockLength};
    EXPECT_THAT(pressOk(false), ElementsAre("Please choose one of the predefined entries."));
    EXPECT_EQ(eBytes(table().block(), table().block() + table().blockLength), before);

    // Eleven columns are one short of a definition's twelve values. The choice is valid this time,
    // so the refusal is due to the width, and neither the table nor the index variable may change.
    setColumns(11);
    EXPECT_THAT(pressOk(true), ElementsAre(HasSubstr("must have 12 columns")));
    EXPECT_EQ(table().width(), 11);
    EXPECT_EQ(selection().getRawValueAt(), 3);

    setColumns(12);
    EXPECT_THAT(pressOk(true), IsEmpty());
    EXPECT_EQ(cells().front(), 3.8); // ED8 = 3800, over 1000.
    EXPECT_EQ(selection().getRawValueAt(), 0);
    EXPECT_EQ(theUndoHistory->stepName(theUndoHistory->count() - 1), "Injector wizard");
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(DefinitionWizard, TheMafWizardSaysItCannotCalibrateAndCloses)
{
    const int undoSteps = theUndoHistory->count();
    bool accepted = false;
    wxString error;
    withModalDialog(
        [&] {
            eMAFWizard wizard{theMainFrame.get(), "MAF"};
            wizard.showModal();
            accepted = wizard.accepted();
        },
        [&](wxDialog& dialog) {
            change(dialog, "Predefined MAF sensor", 1L);
            EXPECT_EQ(dynamic_cast<eMAFWizard&>(dialog).selectedIndex(), 1);
            // OK opens a message window on top of the wizard, so a second wait is needed inside
            // the handler. Its text is read from the first text control found in it.
            withModalDialog([&] { accept(dialog); },
                            [&](wxDialog& window) { error = findWindows<wxTextCtrl>(&window).front()->GetValue(); });
        });
    // The wizard counts as accepted although it stored nothing, which the unchanged undo count
    // confirms.
    EXPECT_TRUE(accepted);
    EXPECT_EQ(error, "Cannot generate sensor calibration. Please check entered values!");
    EXPECT_EQ(theUndoHistory->count(), undoSteps);
}

namespace
{
// An installation whose data folder lacks the sensor definitions.
class WithoutSensorDefinitions : public eOfflineApplicationTest
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // The shipped folder has to be asked for before the environment variable is set, because
        // afterwards the path leads to the copy.
        const fs::path shipped = getDataFolder().utf8_string();
        const fs::path copy = tempPath("installation").utf8_string();
        fs::create_directories(copy);
        // The Xml folder is copied, as a file is about to be removed from it and the shipped data
        // must stay whole.
        fs::copy(shipped / "Xml", copy / "Xml", fs::copy_options::recursive);
        fs::remove(copy / "Xml" / "VELLIX" / "sensors.xml");
        // A relative link target would be resolved from the link's own folder, so the path is made
        // absolute first.
        fs::create_directory_symlink(fs::canonical(shipped / "Resources"), copy / "Resources");
        // Must come before the application starts, which reads the sensor definitions from the
        // data folder right away.
        setenv("VELLIX_DATA", copy.c_str(), 1);
        storeEmptyLayout();
        startApplication();
    }
};
} // namespace

TEST_F(WithoutSensorDefinitions, TheProgramWarnsOnceAndBothWizardsStartOnTheUsersPoints)
{
    const std::string warning = ("XML file '" + sensorsFilePath(getDataFolder()) + "' not found!").utf8_string();
    // One element means one warning for the whole start, even though two kinds of wizard depend on
    // the file.
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(warning));
    EXPECT_TRUE(theMainFrame->IsShown());
    EXPECT_THAT(theCalibrationManager->tempSensors, IsEmpty());

    eTemperatureWizard temperature{theMainFrame.get(), "Temperature", tableAt("sensors/clt/calibration"), 10};
    EXPECT_EQ(shown(temperature, "Predefined sensors"), "User defined");
    // Labels count from 0 here, so this is the middle one of three points, at its default of 4000
    // Ohm.
    EXPECT_EQ(shown(temperature, "Point 1 - Sensor resistance [Ohm]"), "4000");

    eTableConfig config;
    eMapTable& manifold = tableAt("sensors/map/sensor/calibration");
    // The configuration finds out which wizard belongs to a table, so it needs the table and its
    // index before getSensorWizard is asked.
    config.setTable(&manifold, theMemoryMap->indexOfTable(manifold));
    ePressureWizard pressure{theMainFrame.get(), "Pressure", manifold, *config.getSensorWizard()};
    EXPECT_EQ(shown(pressure, "Predefined sensors"), "User defined");
    EXPECT_EQ(shown(pressure, "Sensor type"), "Absolute");
    // The pressure points come from the table, not from defaults: the second cell, divided by 10.
    EXPECT_EQ(shown(pressure, "Point 2 - Pressure"), wxString::Format("%g", manifold.getRawCell(1, 0) / 10.0));
}
