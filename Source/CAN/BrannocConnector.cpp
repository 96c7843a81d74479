#include "CAN/BrannocConnector.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/ScopeExit.h"
#include "Common/Trace.h"
#include "Platform/Desktop.h"

#include <wx/utils.h>

namespace
{
constexpr int softwareMajor = 15;
constexpr int softwareMinor = 1;
constexpr int writeFinishTimeoutMs = 50;
constexpr int restartAfterUpdateMs = 1500;
constexpr int pauseBeforeRetryMs = 1000;

// The bus status word: the adapter's state in bits 0-2, then one bit for each kind of error. Bit 3 is "no error".
constexpr int stateBitCount = 3;
constexpr uint16_t noErrorBit = 1 << stateBitCount;
constexpr const char* errorNames[] = {" stuff", " form", " ack", " bitrec", " bitdom", " crc"};

uint16_t busStatusFromByte(uint8_t status)
{
    const uint64_t errorBit = uint64_t{noErrorBit} << (status >> stateBitCount);
    return static_cast<uint16_t>((status & (noErrorBit - 1)) | errorBit);
}

wxString softwareFilePath()
{
    return joinPath(resourcePath("Firmware"), "Brannoc",
                    wxString::Format("BRANNOC_FW_v%i.%i.0.bin", softwareMajor, softwareMinor));
}

bool ask(const wxString& text, long icon, std::vector<wxString> labels)
{
    return thePrompter->showMessage({.text = text, .style = wxOK | wxCANCEL | icon, .labels = std::move(labels)}) ==
           wxOK;
}

// False when the user would rather go without.
bool offerDriverDownload()
{
    debugTrace("Brannoc: device found, but device driver not installed.\n");
    if (!ask("Halvorn Brannoc driver not installed.\n\nDo you want to download the device driver?", wxICON_WARNING,
             {"Download", "Skip"}))
        return false;

    const wxString address = getWebAddress();
    if (openInBrowser(address))
        thePrompter->showMessage(
            {.text = "Downloading the device driver has just started.\nPlease install it and press Continue.",
             .labels = {"Continue"}});
    else
        showMessageBox("Failed to launch a web browser.\nPlease download the driver from:\n" + address);
    return true;
}

bool askToRetryUpdate(int status)
{
    const bool badFile = status >= brannocStatus::updateFileOpenError && status <= brannocStatus::updateFileReadError;
    return ask(badFile ? "Halvorn Brannoc update FAILED.\n(Update File is corrupted)"
                       : "Halvorn Brannoc update FAILED.\n(Communication errors)",
               wxICON_WARNING, {"Retry", "Cancel"});
}
}

BrannocConnector::BrannocConnector(eBrannocDriver driver) : m_driver{std::move(driver)} {}

BrannocConnector::~BrannocConnector()
{
    BrannocConnector::close();
}

eOpenResult BrannocConnector::open()
{
    // Once only: while no adapter is plugged in, the probe comes here twice a second.
    if (std::exchange(m_firstOpen, false))
    {
        createFolders(userPath());
        m_driver.createLogFile(userPath("Brannoc.log").wc_str());
        if (!wxFileExists(softwareFilePath()))
            showErrorBox(wxString::Format("Brannoc device software file not found.\n\nFile: '%s'", softwareFilePath()));
    }

    const eOpenResult result = initializeOrExplain();
    m_open = result == eOpenResult::Opened;
    if (!m_open || keepSoftwareUpToDate())
        return result;
    close();
    return eOpenResult::Failed;
}

int BrannocConnector::initialize()
{
    applyListenOnly();
    const int status = m_driver.initialize(brannocApi::speedCodes[m_bitRateIndex], brannocApi::interfaceVersion);
    if (status == brannocStatus::ok)
        applyListenOnly(); // A driver may take the parameter only once it is initialised.
    m_busStatus = 0;
    m_adapterGone = false;
    return status;
}

eOpenResult BrannocConnector::initializeOrExplain()
{
    int status = brannocStatus::ok;
    do
    {
        status = initialize();
        if (status == brannocStatus::ok)
            return eOpenResult::Opened;
        debugTrace("Brannoc: failed\n");
        debugTrace("%s: %s\n", "brannoc.initialize", brannocStatusName(status));
    } while (status == brannocStatus::driverError && offerDriverDownload());

    if (status == brannocStatus::createFileError)
    {
        debugTrace("Brannoc: busy.\n");
        return eOpenResult::Busy;
    }
    if (status == brannocStatus::wrongApiVersion)
    {
        debugTrace("Brannoc: wrong DLL API.\n");
        showErrorBox(
            wxString::Format("Brannoc: Wrong DLL API version (headers API: %i.%i).", softwareMajor, softwareMinor));
    }
    return eOpenResult::Failed;
}

// False when a failed update has left the adapter unusable.
bool BrannocConnector::keepSoftwareUpToDate()
{
    char mode = 0;
    uint16_t reserved = 0;
    eBrannocVersion version{};
    if (m_driver.getVersion(&mode, &reserved, &version) != brannocStatus::ok)
        return true;
    if (mode == brannocApi::applicationMode)
        debugTrace("Brannoc: version %i.%i\n", version.major, version.minor);
    else
    {
        debugTrace("Brannoc: BL\n");
        version = {};
    }
    if (std::pair<int, int>{version.major, version.minor} >= std::pair{softwareMajor, softwareMinor})
        return true;

    const eScopedValue updating{m_updating, true};
    if (!ask(wxString::Format(
                 "Halvorn Brannoc update.\n\nBrannoc device software needs to be updated\nfrom version %i.%i to %i.%i",
                 version.major, version.minor, softwareMajor, softwareMinor),
             wxICON_INFORMATION, {"Update", "Later"}))
        return true;

    for (int status = updateSoftware(); status != brannocStatus::ok; status = updateSoftware())
    {
        if (!askToRetryUpdate(status))
            return false;
        m_driver.uninitialize();
        wxMilliSleep(pauseBeforeRetryMs);
        initialize();
    }
    showMessageBox("Halvorn Brannoc update SUCCESSFUL.", wxOK | wxICON_INFORMATION);
    return true;
}

int BrannocConnector::updateSoftware()
{
    auto progress = thePrompter->startProgress(
        "Brannoc update progress", "Device software of your Brannoc is being updated.\nDo not turn off your computer!",
        100, false);
    const auto show = [](int percent, void* window) { static_cast<eIProgress*>(window)->update(percent); };
    const int status = m_driver.updateSoftware(softwareFilePath().wc_str(), show, progress.get());
    m_driver.uninitialize();
    progress.reset();
    if (status != brannocStatus::ok)
        return status;
    wxMilliSleep(restartAfterUpdateMs);
    return initialize();
}

void BrannocConnector::close()
{
    if (std::exchange(m_open, false))
        m_driver.uninitialize();
}

void BrannocConnector::closeUnlessUpdating()
{
    if (!m_updating)
        close();
}

void BrannocConnector::reopenUnlessUpdating()
{
    if (!m_updating && !m_open)
        open();
}

void BrannocConnector::applySpeed()
{
    m_driver.setSpeed(brannocApi::speedCodes[m_bitRateIndex]);
}

void BrannocConnector::applyListenOnly()
{
    m_driver.setParameter(brannocApi::listenOnlyParameter, m_listenOnly);
}

bool BrannocConnector::writeBuffer(uint32_t id, eByteSpan bytes, bool restOnNextId)
{
    if (!eConnector::writeBuffer(id, bytes, restOnNextId))
        return false;
    m_driver.waitWriteFinish(writeFinishTimeoutMs);
    return true;
}

bool BrannocConnector::transmit(const eCanFrame& frame, eWrite operation)
{
    eBrannocFrame record{frame.plainId(), frame.isExtended(), frame.remote, frame.dlc, {}};
    std::ranges::copy(frame.data, record.data);
    const int status = m_driver.write(&record);
    m_adapterGone = status == brannocStatus::notInitialized;
    if (status != brannocStatus::ok)
        debugTrace("brannoc.%s: %s\n", operationName(operation), brannocStatusName(status));
    return status == brannocStatus::ok;
}

eConnector::eReceive BrannocConnector::receive(eCanFrame& frame, eReadResult& progress)
{
    eBrannocFrame record{};
    uint32_t timestamp = 0;
    uint8_t statusByte = 0;
    const int status = m_driver.read(&record, &timestamp, &statusByte);
    m_adapterGone = status == brannocStatus::notInitialized;
    if (status == brannocStatus::ok)
        m_busStatus = 0;
    else if (status == brannocStatus::transferError)
        m_busStatus = busStatusFromByte(statusByte);
    progress.busError = m_busStatus != 0;
    if (status != brannocStatus::ok)
        return status == brannocStatus::transferError ? eReceive::Report : eReceive::Nothing;

    if (timestamp < std::exchange(m_lastTimestamp, timestamp))
        ++m_timestampWraps;
    const uint32_t id = (record.id & eCanFrame::idMask) | (record.extended ? eCanFrame::extendedFlag : 0);
    frame = eCanFrame::withData(id, {record.data, std::min<size_t>(record.dlc, sizeof record.data)});
    frame.remote = record.remote != 0;
    frame.timestampUs = uint64_t{m_timestampWraps} << 32 | timestamp;
    if (m_listener)
        m_listener->onCanFrame(frame);
    return eReceive::Frame;
}

void BrannocConnector::flush()
{
    if (m_open)
        m_driver.flush();
}

wxString BrannocConnector::getStatusText()
{
    // A bus status word from before the adapter went would say all is well.
    if (m_adapterGone)
        return "not connected";
    if ((m_busStatus & ~noErrorBit) == 0)
        return "OK";
    wxString text = m_busStatus & 4 ? "busoff" : m_busStatus & 2 ? "passive" : m_busStatus & 1 ? "warning" : "normal";
    text += " -";
    for (size_t i = 0; i < std::size(errorNames); ++i)
        if (m_busStatus & noErrorBit << (i + 1))
            text += errorNames[i];
    return text;
}
