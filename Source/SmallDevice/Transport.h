// The buffer protocol of the small devices: each exchange moves one numbered buffer between the PC and the selected
// device, as a header frame on 0x32 with data frames on 0x33, answered on 0x34 and 0x35. Beside it sit the
// enumeration request and the selection of a device by its address.
#pragma once

#include "SmallDevice/Port.h"

#include "Common/Bytes.h"

#include <array>
#include <vector>
#include <wx/string.h>

using eTSAddress = std::array<uint8_t, 8>;
using eTSRecord = std::array<uint8_t, 48>; // Address, version bytes, identity block.

class eTSTransport
{
public:
    static constexpr int ackTimeoutMs = 500;
    static constexpr int getTimeoutMs = 500;
    static constexpr int webAddressTimeoutMs = 50;
    static constexpr int enumerationTimeoutMs = 50;
    static constexpr int selectTimeoutMs = 50;
    static constexpr int identityVersionTimeoutMs = 20;
    static constexpr int bootloaderTries = 10;

    eTSTransport(eISmallDevicePort& port, eISmallDeviceClock& clock);

    // Each failure writes its text into `message` and returns false (or -1).
    bool sendBufferHeader(uint8_t bufferId, eByteSpan data, wxString& message);
    // `refusal` is reported when the device refuses the content (0x05); empty gives the generic text.
    bool sendSetBuffer(uint8_t bufferId, eByteSpan data, wxString& message, const wxString& refusal = {});
    // The device's length, which may exceed what was copied into `destination`; -1 on failure.
    int processGetBuffer(uint8_t bufferId, eMutableByteSpan destination, int timeoutMs, wxString& message);
    int getBuffer(uint8_t bufferId, eMutableByteSpan destination, int timeoutMs, wxString& message);
    // A tool request: one data byte, answered like a get.
    int requestBuffer(uint8_t bufferId, eByteSpan data, eMutableByteSpan destination, int timeoutMs, wxString& message);

    // Status 1 when the request cannot be sent, else the adapter's error bits of the reads.
    uint16_t enumerateDevices(std::vector<eTSAddress>& addresses);
    bool readDeviceIdentity(eTSRecord& record, const eTSAddress& address, wxString& message);
    bool setDevice(eTSRecord& record, wxString& message, int timeoutMs = selectTimeoutMs);
    bool gotoBootloader(eTSRecord& record, wxString& message);

    uint8_t sequence() const { return m_sequence; }
    // The main window's re-entry guard; the transport never touches it.
    uint8_t busy = 0;

private:
    bool writeFrame(uint32_t id, eByteSpan bytes);
    // The first frame of a request, once the replies still waiting from earlier requests are dropped.
    bool writeRequest(uint32_t id, eByteSpan bytes);
    std::optional<eCanFrame> readFrame(int timeoutMs);
    static std::array<uint8_t, 8> selectFrame(const eTSRecord& record);
    void fail(wxString& message, const wxString& text);

    eISmallDevicePort& m_port;
    eISmallDeviceClock& m_clock;
    uint8_t m_sequence = 1;
    eBytes m_transfer; // Data of the request being sent or the reply being received, padded to whole frames.
};
