#include "SmallDevice/DeviceVariables.h"

#include "Common/Prompter.h"
#include "Common/ScopeExit.h"
#include "Common/Text.h"
#include "Common/Trace.h"

using namespace SmallDevice;

namespace
{
// What the progress says while an exchange waits for the device.
const wxString sendingText = "Sending variables to the device...";
const wxString commentText = "Setting user comment...";
} // namespace

bool eTSDeviceVariables::buildVariableRows(eTSDevice& device)
{
    std::vector<wxString> notices;
    const bool ok = m_state.variableRows.build(m_state.streamState, m_state.channels, device, notices);
    for (const wxString& notice : notices)
    {
        if (notice == eTSChannelList::arraysNotSupported)
            smallDeviceMessage(notice, wxOK);
        else
            debugWarning(notice);
    }
    return ok;
}

void eTSDeviceVariables::sendVariables(eTSDevice& device)
{
    m_state.variableRows.update(m_state.streamState, m_state.channels, device, false);
    updateStreamSummary(m_state.streamState, device);
    if (device.isLive())
    {
        wxString error;
        const bool written = m_state.exchange(sendingText, [&] {
            m_state.setAcceptance(replyHeaderId, replyHeaderId);
            debugTrace("setDevice\n");
            m_state.unfinalizePending =
                m_state.transport.setDevice(device.record(), error, eTSTransport::selectTimeoutMs);
            if (!m_state.unfinalizePending)
                return false;
            debugTrace("sendVariables\n");
            return device.writeVariables(m_state.transport, error);
        });
        if (written)
            debugTrace("OK\n");
        else if (m_state.unfinalizePending)
            m_state.pendingMessage = wxString::Format("Failed to set variables in the device.\n(%s)", error);
        else
            m_state.pendingMessage = "Device disconnected.";
        if (!written)
            m_state.pendingMessage += restoreHeldVariables(device);
        m_state.setAcceptance(0, eTSSessionState::allIds);
    }
    m_state.channels.refreshValues(m_state.streamState);
}

wxString eTSDeviceVariables::restoreHeldVariables(eTSDevice& device)
{
    // The rows show what was not written; after the restore they show what the device holds. A later write of the
    // whole block must not carry the refused values into the device.
    std::vector<wxString> wanted;
    for (const eTSVariableRow& row : m_state.variableRows.rows())
        wanted.push_back(rowValueText(row));
    if (m_state.unfinalizePending)
        m_state.setAcceptance(replyHeaderId, replyDataId);
    if (!device.restoreHeldVariables(m_state.unfinalizePending ? &m_state.transport : nullptr))
        return {};
    m_state.variableRows.reload(m_state.streamState, m_state.channels, device);
    updateStreamSummary(m_state.streamState, device);
    wxString lines;
    constexpr int listedValues = 8;
    int notWritten = 0;
    const std::vector<eTSVariableRow>& rows = m_state.variableRows.rows();
    for (size_t i = 0; i < wanted.size() && i < rows.size(); ++i)
    {
        const wxString held = rowValueText(rows[i]);
        if (held == wanted[i])
            continue;
        if (++notWritten <= listedValues)
            lines += wxString::Format("\n%s: %s was not written; the device keeps %s.", rows[i].label, wanted[i], held);
    }
    if (notWritten > listedValues)
        lines += wxString::Format("\nAnd %i more values were not written.", notWritten - listedValues);
    return lines;
}

void eTSDeviceVariables::onPropertyChanged(size_t index)
{
    if (eTSKeypad* keypad = m_state.currentKeypad())
    {
        if (!m_state.variableRows.rows().empty())
            keypad->setNodeNumber(m_state.port, m_state.variableRows.rows()[0].raw & 0xFF);
        keypad->spareText = keypadIdsText(keypad->nodeNumber);
        return;
    }
    eTSDevice* device = m_state.currentDevice();
    if (!device || index >= m_state.variableRows.rows().size())
        return;
    m_state.variableRows.applyEdit(index, m_state.streamState, m_state.channels, *device);
    sendVariables(*device);
}

bool eTSDeviceVariables::setComment(const wxString& comment, wxString& error)
{
    eTSDevice* device = m_state.currentDevice();
    if (!device)
        return false;
    if (!device->isLive())
    {
        device->setComment(comment);
        return true;
    }
    const eScopeExit restoreRange{[this] { m_state.setAcceptance(0, eTSSessionState::allIds); }};
    return m_state.exchange(commentText, [&] { return writeComment(*device, comment, error); });
}

bool eTSDeviceVariables::writeComment(eTSDevice& device, const wxString& comment, wxString& error)
{
    m_state.setAcceptance(replyHeaderId, replyHeaderId);
    // The identity block is written whole, so what the device holds now is read first.
    std::array<uint8_t, identitySize> identity{};
    m_state.setAcceptance(replyHeaderId, replyDataId);
    const int got = m_state.transport.getBuffer(identityBuffer, identity, eTSTransport::getTimeoutMs, error);
    if (got < static_cast<int>(identitySize))
    {
        if (got >= 0)
            error = "The device sent an incomplete identity block.";
        return false;
    }
    const wxString previous = device.comment();
    const eTSRecord before = device.record();
    std::copy(identity.begin(), identity.end(), device.record().begin() + commentAt);
    device.setComment(comment);
    const eByteSpan block{device.record().data() + commentAt, identitySize};
    m_state.setAcceptance(replyHeaderId, replyHeaderId);
    if (!m_state.transport.sendSetBuffer(writeIdentityBuffer, block, error))
    {
        device.record() = before;
        device.setComment(previous);
        return false;
    }
    return true;
}

bool eTSDeviceVariables::editComment()
{
    const eTSDevice* device = m_state.currentDevice();
    if (!device)
        return false;
    wxString initial = device->comment();
    std::optional<wxString> text;
    for (;;)
    {
        text = thePrompter->askText({"Enter comment: ", {}, initial});
        if (!text)
            return false;
        const size_t bytes = utf8Length(*text);
        if (bytes <= commentSize)
            break;
        showMessageBox(wxString::Format("Comment too long. It has %i characters after encoding, but %i characters is "
                                        "allowed.",
                                        static_cast<int>(bytes), static_cast<int>(commentSize)),
                       wxOK | wxICON_WARNING);
        initial = truncateToUtf8Length(*text, commentSize);
    }
    wxString error;
    if (!setComment(*text, error))
    {
        showMessageBox(wxString::Format("Failed to set user comment.\n(%s)", error), wxOK | wxICON_WARNING);
        return false;
    }
    return true;
}
