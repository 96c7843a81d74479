#include "SmallDevice/BusRate.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"

#include <algorithm>

using namespace SmallDevice;

const char* const bitRateNames[4] = {"1 Mbps", "500 kbps", "250 kbps", "125 kbps"};

namespace
{
constexpr int rateSwitchSettleMs = 5;
constexpr int rateSwitchWaitMs = 100;
constexpr uint32_t allIds = 0xFFFFFFFF;
const wxString bitRateChangeText = "Changing the bit rate...";

// Empty when every keypad answers at the new rate.
wxString missingKeypadsText(const std::vector<const eTSKeypad*>& missing)
{
    if (missing.empty())
        return {};
    wxString names;
    for (const eTSKeypad* keypad : missing)
        names += wxString::Format("%s%s (node %02X)", names.empty() ? "" : ", ", keypad->describe(),
                                  keypad->nodeNumber & 0xFF);
    const wxString who = missing.size() == 1 ? wxString("A keypad does")
                                             : wxString::Format("%i keypads do", static_cast<int>(missing.size()));
    return wxString::Format("%s not answer at the new bit rate: %s.\nPlease check the keypads.", who, names);
}

int message(const wxString& text, long style)
{
    return showMessageBox(text, style | wxCENTRE);
}
} // namespace

eTSBusRate::eTSBusRate(eISmallDevicePort& port, eISmallDeviceClock& clock, eTSKeypadList& keypads,
                       const std::vector<std::unique_ptr<eTSDevice>>& devices, eExchange exchange)
    : m_port(port), m_clock(clock), m_keypads(keypads), m_devices(devices), m_exchange(std::move(exchange))
{
}

int eTSBusRate::countFixedBitRateDevices() const
{
    return static_cast<int>(std::count_if(m_devices.begin(), m_devices.end(), [](const auto& device) {
        return device->isLive() && device->descriptor() && (device->descriptor()->flags() & fixedBitRateFlag);
    }));
}

wxString eTSBusRate::fixedBitRateWarning() const
{
    const int fixed = countFixedBitRateDevices();
    if (fixed == 0)
        return {};
    if (fixed == 1)
        return "One of devices connected to the CAN bus supports only fixed bitrate.\n"
               "Please disconnect this device to continue safely.";
    return wxString::Format("%i devices connected to the CAN bus support only fixed bitrate.\n"
                            "Please disconnect these devices to continue safely.",
                            fixed);
}

bool eTSBusRate::setSpeed(int newIndex, bool alsoDevices)
{
    wxString missing;
    bool told = true;
    m_exchange(bitRateChangeText, [&] {
        told = changeSpeed(newIndex, alsoDevices, missing);
        return told;
    });
    if (!told)
    {
        message(wxString::Format("The devices could not be told to change to %s: the frame was not sent.\n"
                                 "The bit rate stays %s.",
                                 bitRateNames[newIndex], bitRateNames[index]),
                wxOK | wxICON_ERROR);
        return false;
    }
    if (!missing.empty())
        message(missing, wxOK | wxICON_WARNING);
    return true;
}

bool eTSBusRate::changeSpeed(int newIndex, bool alsoDevices, wxString& missing)
{
    const int kbps = bitRateKbps[newIndex];
    if (alsoDevices)
    {
        std::array<uint8_t, 8> frame{};
        std::copy(std::begin(bitRateChangePrefix), std::end(bitRateChangePrefix), frame.begin());
        frame[6] = static_cast<uint8_t>(kbps >> 8);
        frame[7] = static_cast<uint8_t>(kbps);
        if (!m_port.write(eCanFrame::withData(requestHeaderId, frame)))
            return false;
        // The keypads need not answer the write: what they answer is traced.
        m_keypads.setKeypadsBitRate(newIndex);
    }
    index = newIndex;
    m_clock.sleepMs(rateSwitchSettleMs);
    m_port.setBitRate(newIndex);
    debugTrace("setSpeed: %i kbps\n", kbps);
    m_clock.sleepMs(rateSwitchWaitMs);
    m_keypads.startKeypads();
    if (alsoDevices)
        missing = missingKeypadsText(m_keypads.unansweringKeypads());
    m_port.setAcceptanceRange(0, allIds);
    return true;
}

wxString eTSBusRate::windowTitle() const
{
    return wxString("Halvorn VELLIX Client: ") + (offline ? "Offline" : bitRateNames[index]);
}

wxString eTSBusRate::bitRateText() const
{
    return wxString("Bit rate: ") + (offline ? "Offline" : bitRateNames[index]);
}

bool eTSBusRate::confirmBitRateChange() const
{
    const wxString warning = fixedBitRateWarning();
    return warning.empty() ||
           thePrompter->showMessage(
               {warning, wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING, {}, {"Change anyway"}}) == wxOK;
}

eTSBitRateOffer eTSBusRate::offer(bool rowsPresent) const
{
    return {.devicesPresent = rowsPresent,
            .threeColourKeypad = m_keypads.hasThreeColourKeypad(),
            .rateIndex = index,
            .fixedRateDevice = countFixedBitRateDevices() > 0};
}
