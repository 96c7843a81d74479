#include "SmallDevice/DeviceTools.h"

#include "Common/Prompter.h"
#include "Common/ScopeExit.h"

#include <algorithm>

using namespace SmallDevice;

namespace
{
constexpr int toolPollMs = 10;
// A tool's reply: its status bits, the code of its result and the step that it has reached, in a buffer that may
// carry more.
constexpr int toolReplySize = 3;
constexpr int toolReplyCapacity = 26;
constexpr uint8_t failedBit = 0x80; // Of the status.
constexpr uint8_t succeededBit = 0x01;

// What the progress says while an exchange waits for the device.
const wxString toolText = "Starting the tool...";
const wxString writingText = "Writing to the device...";
} // namespace

bool eTSDeviceTools::writeByteBuffer(uint8_t buffer, uint8_t value, wxString& error)
{
    m_state.setAcceptance(replyHeaderId, replyDataId);
    const uint8_t body[] = {value};
    const bool written =
        m_state.exchange(writingText, [&] { return m_state.transport.sendSetBuffer(buffer, body, error); });
    m_state.setAcceptance(0, eTSSessionState::allIds);
    return written;
}

std::vector<eTSToolRecord> eTSDeviceTools::toolList() const
{
    std::vector<eTSToolRecord> tools;
    const eTSDevice* device = m_state.currentDevice();
    if (!device || !device->descriptor() || device->descriptor()->isBootloader())
        return tools;
    const eTSDescriptor& descriptor = *device->descriptor();
    const eByteSpan host = descriptor.host();
    const size_t section = descriptor.sectionOffsets()[4];
    for (const eTSTool& tool : descriptor.tools())
    {
        // The device numbers its tools by the empty records before them.
        int number = 0;
        for (size_t i = 0; i < tool.index; ++i)
            number += host[section + i * toolSize] == 0 ? 1 : 0;
        tools.push_back({tool.name, tool.steps, tool.statusTexts, static_cast<uint8_t>(number),
                         m_state.streamState.ruleHolds(tool.rule)});
    }
    return tools;
}

wxString eTSDeviceTools::toolResultText(const eTSToolRecord& tool, uint8_t code)
{
    if (code == 0)
        return "OK";
    if (code == 255)
        return "<NOT IMPLEMENTED>";
    if (code <= tool.codeTexts.size())
        return tool.codeTexts[code - 1u];
    return wxString::Format("Error code 0x%02X", code);
}

bool eTSDeviceTools::sendToolCommand(uint8_t buffer, uint8_t number, std::array<uint8_t, 3>& reply,
                                     bool behindToolProgress)
{
    m_state.setAcceptance(replyHeaderId, replyDataId);
    reply.fill(0);
    wxString error;
    std::array<uint8_t, toolReplyCapacity> received{};
    const uint8_t body[] = {number};
    int got = -1;
    m_state.exchange(behindToolProgress ? wxString{} : toolText, [&] {
        got = m_state.transport.requestBuffer(buffer, body, received, eTSTransport::getTimeoutMs, error);
        return got >= 0;
    });
    if (got == toolReplySize)
        std::copy_n(received.begin(), toolReplySize, reply.begin());
    else if (got >= 0)
        error = wxString::Format("sendToolCommand: got %i bytes, but expected %i bytes.", got, toolReplySize);
    m_state.setAcceptance(0, eTSSessionState::allIds);
    if (!error.empty())
    {
        smallDeviceMessage(wxString::Format("Failed to sendToolCommand.\n(%s)", error), wxOK | wxICON_WARNING);
        return false;
    }
    return got == toolReplySize;
}

void eTSDeviceTools::startTool(const eTSToolRecord& tool)
{
    eTSDevice* device = m_state.currentDevice();
    if (!device || !device->isLive())
        return;
    const eScopeExit restoreRange{[this] { m_state.setAcceptance(0, eTSSessionState::allIds); }};
    wxString error;
    m_state.exchange(toolText, [&] {
        m_state.setAcceptance(replyHeaderId, replyHeaderId);
        m_state.unfinalizePending = m_state.transport.setDevice(device->record(), error, eTSTransport::selectTimeoutMs);
        return m_state.unfinalizePending;
    });
    if (!m_state.unfinalizePending)
    {
        smallDeviceMessage("Device disconnected", wxOK);
        return;
    }
    std::array<uint8_t, 3> reply{};
    if (sendToolCommand(startToolBuffer, tool.number, reply))
    {
        const bool running = !(reply[0] & failedBit) && reply[2] < tool.maximum && thePrompter;
        const bool aborted = running && followTool(tool, reply);
        tellToolResult(tool, reply, aborted);
    }
    // The view shows what the tool changed in the device.
    wxString activationError;
    m_activator.readAgain(m_state.selectedDevice, true, eTSTransport::selectTimeoutMs, activationError);
}

bool eTSDeviceTools::followTool(const eTSToolRecord& tool, std::array<uint8_t, 3>& reply)
{
    std::unique_ptr<eIProgress> progress = thePrompter->startProgress({}, tool.name + "\n\n ", tool.maximum, true);
    for (;;)
    {
        m_state.clock.sleepMs(toolPollMs);
        if (!sendToolCommand(pollToolBuffer, tool.number, reply, true) || (reply[0] & failedBit))
            return false;
        const int shown = std::min<int>(reply[2], tool.maximum);
        const wxString text =
            reply[1] != 0 ? toolResultText(tool, reply[1]) : wxString::Format("%i%%", shown * 100 / tool.maximum);
        if (!progress->update(shown, tool.name + "\n\n" + text))
            return true;
        if (shown >= tool.maximum)
            return false;
    }
}

void eTSDeviceTools::tellToolResult(const eTSToolRecord& tool, const std::array<uint8_t, 3>& reply, bool aborted)
{
    wxString error;
    if (reply[0] & failedBit)
        smallDeviceMessage(tool.name + " FAILED\n\n" + toolResultText(tool, reply[1]), wxOK | wxICON_ERROR);
    else if (aborted && !writeByteBuffer(cancelToolBuffer, tool.number, error))
        smallDeviceMessage(wxString::Format("The tool could not be cancelled and may still run.\n(%s)", error),
                           wxOK | wxICON_WARNING);
    else if (reply[0] & succeededBit)
        smallDeviceMessage(tool.name + " FINISHED SUCCESSFULLY\n\n" + toolResultText(tool, reply[1]),
                           wxOK | wxICON_INFORMATION);
}
