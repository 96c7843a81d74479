// What the output tester decides without a window: the outputs it offers and which of them may be tested, the rows
// that apply to the chosen output, the request that starts a test, and the progress that the unit reports back in
// blobs of kind 4.
#pragma once

#include "Common/Bytes.h"

#include <wx/string.h>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace outputTest
{
constexpr uint8_t blobKind = 4;
constexpr size_t blobSize = 8;
constexpr uint32_t streamParameter = 0;

// Output numbers, as the request carries them.
constexpr int firstIgnition = 1;
constexpr int firstInjector = 11;
constexpr int firstAuxiliary = 27;
constexpr int firstHalfA = 43;
constexpr int firstHalfB = 47;
constexpr int firstBridge = 51;
constexpr int bridges = 4;
constexpr int firstGroup = 128; // From here on a number stands for a group of outputs.
constexpr int rail1Injectors = 128;
constexpr int assignedCoils = 144;
constexpr int trailingCoils = 145;
constexpr int groupedEngineType = 2; // An engine type whose coils fire as leading and trailing.

// Mode byte.
constexpr uint8_t switchedMode = 0x10;
constexpr uint8_t inputBit = 0x04; // "Input", or "Input A" of a whole bridge.
constexpr uint8_t inputBBit = 0x08;

constexpr uint8_t lowSide = 1;
constexpr uint8_t highSide = 2;
constexpr uint8_t noActiveState = 0xFF;

constexpr uint16_t stopTime = 100; // The stop request carries it as each of its three times.
} // namespace outputTest

// The decoded blob of kind 4. On the wire `tag` comes first; the client keeps it and reads nothing into it.
struct eOutputTesterBlobData
{
    uint8_t status = 0;   // Bit 4: running without position information.
    uint8_t mode = 0;     // Bit 7: in sequences, else in single pulses.
    uint8_t active = 0;   // Non-zero while a test runs.
    uint8_t index = 0;    // The current pulse, or sequence, from 0.
    uint8_t count = 0;    // Of pulses, or sequences.
    uint8_t subIndex = 0; // Sequences: the current pulse within the sequence, from 0.
    uint8_t subCount = 0; // Sequences: pulses in one.
    uint8_t tag = 0;

    // Only kind 4 with 8 bytes. Otherwise it warns in the trace, zeroes every field and returns false.
    bool parseData(uint8_t kind, eByteSpan payload);

    bool isRunning() const { return active != 0 || mode != 0; }
};

// What the progress line says of a blob; empty while no test runs.
wxString outputTestProgressText(const eOutputTesterBlobData& blob);

// The categories of outputs, in the order that the category row offers them.
enum class eOutputCategory
{
    none,
    auxiliary,
    hbridge,
    ignition,
    injector
};
constexpr int outputCategoryCount = 5;

struct eOutputChoice
{
    wxString label;
    int output = 0;
};

// What the user chose, kept from one opening of the dialog to the next.
struct eOutputTestValues
{
    int category = 0;
    std::array<int, outputCategoryCount> output{0, 27, 51, 144, 128}; // By category.
    int testMode = 0;                                                 // 0 "Injector", 1 "On/Off".
    int injectorSetup = 0;                                            // The rail, from 0.
    int count = 20;
    int ignitionOnTime = 10; // [ms]
    int onTime = 10;         // [ms]
    int offTime = 200;       // [ms]
    int delay = 500;         // [ms] after each sequence
    bool input = true;
    bool inputA = true;
    bool inputB = false;

    int selectedOutput() const { return category >= 0 && category < outputCategoryCount ? output[category] : 0; }
};

// The payload of the output test item 0xB9.
struct eOutputTestRequest
{
    uint8_t mode = 0;
    uint8_t output = 0;
    uint8_t count = 0;
    uint16_t onTime = 0;
    uint16_t offTime = 0;
    uint16_t delay = 0;

    bool operator==(const eOutputTestRequest&) const = default;
};

// The request that ends any test.
constexpr eOutputTestRequest outputTestStopRequest{
    0, 0, 0, outputTest::stopTime, outputTest::stopTime, outputTest::stopTime};

// The rows of the tester that apply to the chosen output, and what the dialog shows around them.
struct eOutputTestRows
{
    std::array<bool, outputCategoryCount> outputRow{}; // By category; that of no category is never shown.
    bool testModeChoice = false;
    bool testModeInjector = false;
    bool testModeOnOff = false;
    bool testModeIgnition = false;
    bool railChoice = false;
    std::array<bool, 3> fixedRail{};
    bool lowSide = false;
    bool highSide = false;
    bool count = false;
    bool ignitionOnTime = false;
    bool onTime = false;
    bool offTime = false;
    bool delay = false;
    bool input = false;
    bool inputAB = false;

    wxString countLabel;
    bool testAllowed = false; // The note is shown exactly when it is not.
    wxString note;
};

// The configuration as the tester sees it: which outputs it offers, which may be tested, and how they are driven.
class eOutputTester
{
public:
    struct eConfiguration
    {
        // Output numbers that some shown setting selects (eProjectStructure::collectResourceUsers).
        std::multimap<uint8_t, wxString> users;
        int engineType = 0;
        std::array<int, outputTest::bridges> halfAActiveState{};
        std::array<int, outputTest::bridges> halfBActiveState{};
        std::array<int, 3> railInjectorType{}; // 1 peak and hold, else saturated.
    };

    explicit eOutputTester(const eConfiguration& configuration);
    // From the loaded description and the working image.
    static eConfiguration readConfiguration();

    // "Auxiliary 1", ..., with " (N/A)" after an H-bridge that may not be tested. By category.
    const std::vector<eOutputChoice>& outputs(eOutputCategory category) const
    {
        return m_outputs[static_cast<size_t>(category)];
    }
    bool isUsed(int output) const { return output >= 0 && output < outputTest::firstGroup && m_used[output]; }
    bool isAvailable(int output) const;
    uint8_t activeState(int output) const { return output >= 0 && output < 256 ? m_activeState[output] : 0; }
    const wxString& railSetup(int rail) const { return m_railSetup.at(static_cast<size_t>(rail)); }

    // A remembered choice that this configuration does not offer falls back to one it does.
    void adjust(eOutputTestValues& values) const;
    eOutputTestRows rows(const eOutputTestValues& values) const;
    // All values go, whether or not their rows are shown.
    eOutputTestRequest request(const eOutputTestValues& values) const;

private:
    void buildOutputs();

    std::array<std::vector<eOutputChoice>, outputCategoryCount> m_outputs;
    std::array<bool, outputTest::firstGroup> m_used{};
    std::array<bool, outputTest::firstGroup> m_available{};
    std::array<uint8_t, 256> m_activeState{};
    std::array<wxString, 3> m_railSetup;
    bool m_trailingCoils = false;
};
