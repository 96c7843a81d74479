// The tools of the active device: the list that the "Tools..." menu shows, and a tool's run, which the device starts,
// reports on behind a progress with Cancel and finishes with a result that the user is told.
#pragma once

#include "SmallDevice/DeviceActivation.h"

#include <array>
#include <vector>

// A tool of the active device, with the number the device knows it by.
struct eTSToolRecord
{
    wxString name;
    uint8_t maximum = 0;
    std::vector<wxString> codeTexts;
    uint8_t number = 0;
    bool enabled = true;
};

class eTSDeviceTools
{
public:
    // `activator` shows what a tool changed in the device once it has run.
    eTSDeviceTools(eTSSessionState& state, eITSDeviceActivator& activator) : m_state(state), m_activator(activator) {}

    std::vector<eTSToolRecord> toolList() const;
    // `behindToolProgress`: the tool's own progress keeps the user's input out while the device is asked.
    bool sendToolCommand(uint8_t buffer, uint8_t number, std::array<uint8_t, 3>& reply,
                         bool behindToolProgress = false);
    void startTool(const eTSToolRecord& tool);
    static wxString toolResultText(const eTSToolRecord& tool, uint8_t code);
    // Writes a one-byte buffer to the addressed device; false with the transport's reason in `error`.
    bool writeByteBuffer(uint8_t buffer, uint8_t value, wxString& error);

private:
    // Follows a started tool behind its progress until it ends; true when the user cancelled it.
    bool followTool(const eTSToolRecord& tool, std::array<uint8_t, 3>& reply);
    // Tells the user how the tool ended, and cancels it on the device when the user did.
    void tellToolResult(const eTSToolRecord& tool, const std::array<uint8_t, 3>& reply, bool aborted);

    eTSSessionState& m_state;
    eITSDeviceActivator& m_activator;
};
