// Damaged definition files of the calibration wizards, read at the start and offered by the wizards.
#include "Common/Paths.h"
#include "Common/Xml.h"
#include "Driver.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Sensors/CalibrationManager.h"
#include "Model/Sensors/TempSensorCurve.h"
#include "Model/Tables/TableConfig.h"
#include "Model/Tables/TableContent.h"
#include "Platform/Folders.h"
#include "Samples.h"
#include "Support/ModelTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Sensors/PressureSensorWizard.h"
#include "UI/Sensors/TempSensorWizard.h"

#include <sstream>

namespace
{
// Puts the lists into one text, so that the state before and after a refused file can be compared
// as a string. A list or field that is left out here could change unnoticed.
std::string listsOf(const eCalibrationManager& calibrations)
{
    std::ostringstream text;
    for (const eTempSensorCal& sensor : calibrations.tempSensors)
        text << sensor.name << ' ' << sensor.temperature1 << ' ' << sensor.value1 << ' ' << sensor.temperature2 << ' '
             << sensor.value2 << ' ' << sensor.temperature3 << ' ' << sensor.value3 << '\n';
    for (const ePressureSensorCal& sensor : calibrations.pressureSensors)
        text << sensor.name << ' ' << sensor.voltage1 << ' ' << sensor.value1 << ' ' << sensor.voltage2 << ' '
             << sensor.value2 << ' ' << static_cast<int>(sensor.type) << '\n';
    // The three kinds of entry are different types that share name() and values, hence the generic
    // lambda.
    const auto values = [&](const auto& list) {
        for (const auto& entry : list)
        {
            text << entry.name();
            for (const int32_t value : entry.values)
                text << ' ' << value;
            text << '\n';
        }
    };
    values(calibrations.injectors);
    values(calibrations.coils);
    values(calibrations.mafSensors);
    return text.str();
}

// A wizard is offered each definition in turn as the user picks it from the list.
void pickEach(ePropertyWindow& wizard, size_t count, eMutator& mutator)
{
    wxPGProperty* row = wizard.grid()->GetPropertyByLabel("Predefined sensors");
    ASSERT_TRUE(row);
    // At most three picks keep an input quick: two definitions get two picks, forty get three.
    // They are drawn at random, so one may come twice. The count must not be zero, which the
    // callers check.
    for (size_t picks = std::min<size_t>(count, 3); picks > 0; --picks)
        wizard.grid()->ChangePropertyValue(row, static_cast<long>(mutator.below(count)));
}

// The base sets up the model first, so the two tables can be looked up as the members are
// initialized. They are references into the loaded model and hold only as long as it is not
// replaced.
class BadSensorsInput : public eWindowed<eModelTest>
{
protected:
    eSingleOwner<eCalibrationManager> calibrations{theCalibrationManager};
    eMapTable& coolant = tableAt("sensors/clt/calibration");
    eMapTable& manifold = tableAt("sensors/map/sensor/calibration");
};

TEST_F(BadSensorsInput, Definitions)
{
    const std::unique_ptr<wxXmlDocument> shippedFile = loadXmlFile(sensorsFilePath(getDataFolder()));
    ASSERT_TRUE(shippedFile);
    const std::string sample = xmlText(*shippedFile);
    const wxString dataFolder = tempPath("data");
    const wxString input = sensorsFilePath(dataFolder);
    // The shipped file is read first. It must give no message, and the copy taken of its lists is
    // what each use puts back at its end.
    theCalibrationManager->initialize(getDataFolder());
    const eCalibrationManager shipped = *theCalibrationManager;
    ASSERT_TRUE(prompter.takeMessages().empty());

    eTableConfig config;
    config.setTable(&manifold, theMemoryMap->indexOfTable(manifold));
    // The pressure wizard needs to know the sensor behind the manifold table. That does not depend
    // on the definitions, so it is looked up once for all inputs.
    const std::optional<eSensorWizardInfo> manifoldSensor = config.getSensorWizard();
    ASSERT_TRUE(manifoldSensor);

    const auto read = [&](eMutator& mutator) {
        // A file that is missing altogether is refused too.
        if (mutator.oneIn(50))
            wxRemoveFile(input);
        else
            writeInput(input, mutator.mutateXml(sample));
        // A refusal keeps what an earlier start read, and its one warning names the file. A definition with an
        // unknown pressure type is read with a warning of its own.
        theCalibrationManager->initialize(dataFolder);
        // The outcome is judged by the messages alone: the file counts as refused if one of them
        // contains its path. The wording of the warnings matters here, as a warning about a single
        // definition that named the path would turn an accepted file into a refused one.
        return std::ranges::none_of(prompter.messages, [&](const std::string& message) {
            return message.find(input.utf8_string()) != std::string::npos;
        });
    };
    const auto use = [&](eMutator& mutator) {
        eCalibrationManager& read = *theCalibrationManager;
        for (const eTempSensorCal& sensor : read.tempSensors)
        {
            // As the wizard's OK computes it: a negative resistance is none.
            eTempSensorPoints points{{sensor.temperature1, sensor.temperature2, sensor.temperature3},
                                     {static_cast<uint32_t>(std::max(sensor.value1, 0)),
                                      static_cast<uint32_t>(std::max(sensor.value2, 0)),
                                      static_cast<uint32_t>(std::max(sensor.value3, 0))}};
            eTempSensorCurve curve;
            eTableContent content;
            // The content is not looked at. The curve only has to cope with whatever points a
            // damaged file gives, such as equal temperatures or ones in the wrong order.
            curve.buildContent(points, coolant, mutator.oneIn(2), 2200, 10, sensor.temperature1, sensor.temperature3,
                               content);
        }
        // With an empty list there is nothing to pick, and the wizard is not opened.
        if (!read.tempSensors.empty())
        {
            eTemperatureWizard wizard{nullptr, "Temperature sensor wizard", coolant, 10};
            pickEach(wizard, read.tempSensors.size(), mutator);
        }
        if (!read.pressureSensors.empty())
        {
            // The wizard lives only in this block, so it is gone before the lists it offers are
            // replaced below.
            ePressureWizard wizard{nullptr, "Pressure sensor wizard", manifold, *manifoldSensor};
            pickEach(wizard, read.pressureSensors.size(), mutator);
        }
        destroyAllWindows();
        // This assigns through the reference to the shared manager. Without it a file with few
        // definitions would leave the next inputs, if refused, with little to offer to the
        // wizards.
        read = shipped;
    };
    feedBadInput(prompter, {200, read, [&] { return listsOf(*theCalibrationManager); }, use});
}
}
