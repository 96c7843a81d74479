#include "CAN/Kvaser/KvaserConnector.h"

#include "CAN/Kvaser/KvaserApi.h"
#include "Common/Trace.h"

#include <wx/log.h>
#include <wx/utils.h>

namespace
{
constexpr long bitRates[] = {canBITRATE_1M, canBITRATE_500K, canBITRATE_250K, canBITRATE_125K};
constexpr unsigned long writeTimeoutMs = 500;
constexpr unsigned long fullQueueTimeoutMs = 2000;
constexpr unsigned frameKindFlags = 0x0F; // Any other flag marks something that is no frame.

// By negated status.
constexpr const char* statusNames[] = {"canOK",
                                       "canERR_PARAM",
                                       "canERR_NOMSG",
                                       "canERR_NOTFOUND",
                                       "canERR_NOMEM",
                                       "canERR_NOCHANNELS",
                                       "canERR_INTERRUPTED",
                                       "canERR_TIMEOUT",
                                       "canERR_NOTINITIALIZED",
                                       "canERR_NOHANDLES",
                                       "canERR_INVHANDLE",
                                       "canERR_INIFILE",
                                       "canERR_DRIVER",
                                       "canERR_TXBUFOFL",
                                       "canERR_RESERVED_1",
                                       "canERR_HARDWARE",
                                       "canERR_DYNALOAD",
                                       "canERR_DYNALIB",
                                       "canERR_DYNAINIT",
                                       "canERR_NOT_SUPPORTED",
                                       "canERR_RESERVED_5",
                                       "canERR_RESERVED_6",
                                       "canERR_RESERVED_2",
                                       "canERR_DRIVERLOAD",
                                       "canERR_DRIVERFAILED",
                                       "canERR_NOCONFIGMGR",
                                       "canERR_NOCARD",
                                       "canERR_RESERVED_7",
                                       "canERR_REGISTRY",
                                       "canERR_LICENSE",
                                       "canERR_INTERNAL",
                                       "canERR_NO_ACCESS",
                                       "canERR_NOT_IMPLEMENTED",
                                       "canERR_DEVICE_FILE",
                                       "canERR_HOST_FILE",
                                       "canERR_DISK",
                                       "canERR_CRC",
                                       "canERR_CONFIG",
                                       "canERR_MEMO_FAIL",
                                       "canERR_SCRIPT_FAIL",
                                       "canERR_SCRIPT_WRONG_VERSION",
                                       "canERR__RESERVED"};

bool succeeded(int status, const wxString& what)
{
    if (status < 0)
        debugTrace("%s, %s (%i)\n", what, kvaserStatusName(status), status);
    return status >= 0;
}
}

const char* kvaserStatusName(int status)
{
    return status <= 0 && status > -std::ssize(statusNames) ? statusNames[-status] : "NotRecognizedStatus";
}

KvaserConnector::~KvaserConnector()
{
    KvaserConnector::close();
}

eOpenResult KvaserConnector::open()
{
    close();
    wxLogStatus("Loading KVASER library");
    canUnloadLibrary();
    canInitializeLibrary();
    const int handle = canOpenChannel(0, canOPEN_EXCLUSIVE);
    if (!succeeded(handle, "kvaser.Initialize, canOpenChannel"))
        return handle == canERR_NOCHANNELS ? eOpenResult::Busy : eOpenResult::Failed;

    m_handle = handle;
    m_open = true;
    if (succeeded(setOutputControl(), "kvaser.Initialize, setBusOutputControl") &&
        succeeded(setBusParameters(), "kvaser.Initialize, setParameters") &&
        succeeded(canBusOn(m_handle), "kvaser.Initialize, canBusOn"))
        return eOpenResult::Opened;
    close();
    return eOpenResult::Failed;
}

void KvaserConnector::close()
{
    if (!std::exchange(m_open, false))
        return;
    canBusOff(m_handle);
    canClose(std::exchange(m_handle, -1));
}

int KvaserConnector::setBusParameters()
{
    return canSetBusParams(m_handle, bitRates[m_bitRateIndex], 0, 0, 1, 1, 0);
}

int KvaserConnector::setOutputControl()
{
    return canSetBusOutputControl(m_handle, m_listenOnly ? canDRIVER_SILENT : canDRIVER_NORMAL);
}

void KvaserConnector::applySpeed()
{
    succeeded(setBusParameters(), "kvaser.setSpeed: canSetBusParams");
}

void KvaserConnector::applyListenOnly()
{
    setOutputControl();
}

void KvaserConnector::setAcceptanceRange(uint32_t lo, uint32_t hi)
{
    eConnector::setAcceptanceRange(lo, hi);
    if (!m_open)
        return;
    // The adapter's filter takes the bits that both ends share; read() applies the exact range.
    uint32_t mask = UINT32_MAX;
    while ((lo & mask) != (hi & mask))
        mask <<= 1;
    succeeded(canSetAcceptanceFilter(m_handle, lo, mask, false), "canSetAcceptanceFilter() FAILED");
}

bool KvaserConnector::transmit(const eCanFrame& frame, eWrite operation)
{
    auto data = frame.data;
    const unsigned flags = (frame.isExtended() ? canMSG_EXT : canMSG_STD) | (frame.remote ? canMSG_RTR : 0);
    int status = canOK;
    if (operation != eWrite::Buffer)
        status = canWriteWait(m_handle, frame.plainId(), data.data(), frame.dlc, flags, writeTimeoutMs);
    else if (status = canWrite(m_handle, frame.plainId(), data.data(), frame.dlc, flags); status == canERR_TXBUFOFL)
    {
        if (!succeeded(canWriteSync(m_handle, fullQueueTimeoutMs), "kvaser.writeBuffer"))
            return false;
        status = canWrite(m_handle, frame.plainId(), data.data(), frame.dlc, flags);
    }
    if (status >= 0)
        return true;

    m_error = true;
    // An unplugged adapter would fill the trace with its polls.
    if (status != canERR_HARDWARE || operation == eWrite::Buffer)
        succeeded(status, wxString{"kvaser."} + operationName(operation));
    return false;
}

eConnector::eReceive KvaserConnector::receive(eCanFrame& frame, eReadResult& progress)
{
    long id = 0;
    std::array<uint8_t, eCanFrame::maxLength> data{};
    unsigned dlc = 0;
    unsigned flags = 0;
    unsigned long timeMs = 0;
    const int status = canRead(m_handle, &id, data.data(), &dlc, &flags, &timeMs);
    if (flags & canMSG_ERROR_FRAME)
        progress.busError = m_error = true;
    if (flags & canMSGERR_OVERRUN)
        debugTrace("[KVASER: OVERRUN: frame #%i]\n", static_cast<int>(progress.count));
    if (status != canOK)
        return eReceive::Nothing;
    if (flags & ~(frameKindFlags | canMSGERR_OVERRUN))
        return eReceive::Report;

    const uint32_t idWord = (id & eCanFrame::idMask) | (flags & canMSG_EXT ? eCanFrame::extendedFlag : 0);
    frame = eCanFrame::withData(idWord, {data.data(), std::min<size_t>(dlc, data.size())});
    frame.remote = (flags & canMSG_RTR) != 0;
    frame.timestampUs = uint64_t{timeMs} * 1000;
    return eReceive::Frame;
}

void KvaserConnector::flush()
{
    if (m_open)
    {
        canFlushReceiveQueue(m_handle);
        canFlushTransmitQueue(m_handle);
    }
    wxMilliSleep(1);
}

wxString KvaserConnector::getStatusText()
{
    return std::exchange(m_error, false) ? "Error" : "OK";
}
