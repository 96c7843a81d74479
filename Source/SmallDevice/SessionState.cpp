/*
 * Finds the device or keypad behind the selected row and runs the exchanges that talk to devices.
 * One index, selectedDevice, spans two lists laid end to end, devices first and keypads after
 * them, so at most one of the two lookups gives a pointer. An exchange sets a flag for as long as
 * it lasts, which makes an exchange started from within it run directly instead of opening a
 * second progress.
 */
#include "SmallDevice/SessionState.h"

#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/ScopeExit.h"
#include "Core/BackgroundExchanges.h"

wxString keypadIdsText(int node)
{
    return wxString::Format("In: %03X, %03X, %03X, %03X, %03X, %03X   Out: %03X, %03X", 0x000, 0x200 + node,
                            0x300 + node, 0x400 + node, 0x580 + node, 0x680 + node, 0x180 + node, 0x700 + node);
}

// A description too short to hold the minor byte gives 0. Bytes 2 and 5 give 2 * 256 + 5 = 517,
// which newerClientText shows as 2.5.
int requiredClientVersion(const eTSDevice& device)
{
    using namespace SmallDevice;
    const eByteSpan raw = device.rawDescriptor();
    return raw.size() > versionMinorAt ? raw[versionMajorAt] * 256 + raw[versionMinorAt] : 0;
}

wxString newerClientText(int required)
{
    return wxString::Format("Tarsel version %i.%i or higher is required.\n"
                            "Please download the newest Halvorn VELLIX Client from the Halvorn web site.",
                            required >> 8, required & 0xFF);
}

int smallDeviceMessage(const wxString& text, long style)
{
    return showMessageBox(text, style | wxCENTRE);
}

eTSSessionState::eTSSessionState(eISmallDevicePort& port, eITSAdapter& adapter, eISmallDeviceClock& clock)
    : port(port), adapter(adapter), clock(clock), transport(port, clock), keypads(port, clock)
{
}

eTSDevice* eTSSessionState::currentDevice()
{
    return const_cast<eTSDevice*>(std::as_const(*this).currentDevice());
}

const eTSDevice* eTSSessionState::currentDevice() const
{
    return selectedDevice >= 0 && static_cast<size_t>(selectedDevice) < devices.size()
               ? devices[static_cast<size_t>(selectedDevice)].get()
               : nullptr;
}

eTSKeypad* eTSSessionState::currentKeypad()
{
    // Indexes below the device count belong to currentDevice. With two devices, row 3 is the
    // keypad at 3 - 2 = 1.
    if (selectedDevice < 0 || static_cast<size_t>(selectedDevice) < devices.size())
        return nullptr;
    const size_t index = static_cast<size_t>(selectedDevice) - devices.size();
    return index < keypads.keypadCount() ? &keypads.keypads()[index] : nullptr;
}

void eTSSessionState::clearActiveDevice()
{
    variableRows.clear();
    channels.clear();
    streamState.clearSections();
    streamState.resetStreamState();
}

bool eTSSessionState::exchange(const wxString& text, const std::function<bool()>& step)
{
    if (m_exchanging || !thePrompter)
        return step();
    m_exchanging = true;
    // Clears the flag on each way out, an exception included; left set, it would make later
    // exchanges run without a progress.
    const eScopeExit done{[this] { m_exchanging = false; }};
    return text.empty() ? awaitExchange(step) : awaitBehindProgress(theAppTitle, text, step);
}

bool eTSSessionState::exchange(const wxString& text, int maximum,
                               const std::function<bool(const std::function<void(int)>&)>& step)
{
    // A nested step still needs something to report to, so its values go to a function that drops
    // them.
    if (m_exchanging || !thePrompter)
        return step([](int) {});
    m_exchanging = true;
    const eScopeExit done{[this] { m_exchanging = false; }};
    return awaitBehindProgress(theAppTitle, text, maximum, false, [&](eExchangeProgress& progress) {
        return step([&](int value) { progress.report(value, {}); });
    });
}
