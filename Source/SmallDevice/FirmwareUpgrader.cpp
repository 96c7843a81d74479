#include "SmallDevice/FirmwareUpgrader.h"

#include "SmallDevice/Device.h"

#include "Protocol/SmallDeviceLayout.h"

#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"

#include <chrono>

using namespace SmallDevice;

namespace
{
constexpr size_t deviceNameSize = 32; // In the first two extension blocks of files for client 2.0 and later.
constexpr uint8_t clientWithDeviceName = 2;
constexpr size_t minVerificationSize = 8;
constexpr size_t maxVerificationSize = 32768;
} // namespace

uint8_t typeCodeOfKind(const wxString& kindName)
{
    for (const eDeviceKind& kind : deviceKinds)
        if (kindName == kind.name)
            return kind.typeCode;
    return unknownTypeCode;
}

eFirmwareTarget smallDeviceTarget(const eTSDevice& device, const eTSDescriptor& descriptor)
{
    eFirmwareTarget target;
    target.architecture = descriptor.architecture();
    const eTSRecord& record = device.record();
    if (record[3] == 0) // The short serial carries the type code.
        target.typeCode = record[5];
    target.name = device.kindName();
    target.minimumMajor = record[minimumFirmwareAt];
    target.smallDevice = true;
    target.clientMajor = eTSDescriptor::supportedMajor;
    target.clientMinor = eTSDescriptor::supportedMinor;
    return target;
}

bool eFirmwareUpgraderTarsel::checkCompatibility(wxString& message, const eFirmwareTarget& target) const
{
    message.clear();
    const eFirmwareHeader& file = header();
    if (!target.smallDevice || file.typeCode == eFirmwareHeader::anyTypeCode)
        return true;
    if (file.clientMajor >= clientWithDeviceName)
    {
        std::array<uint8_t, deviceNameSize> name{};
        const eByteSpan blocks = extensionBlocks();
        std::copy_n(blocks.begin(), std::min(blocks.size(), deviceNameSize), name.begin());
        const wxScopedCharBuffer kind = target.name.utf8_str();
        for (size_t i = 0; i < deviceNameSize; ++i)
        {
            const uint8_t ours = i < kind.length() ? static_cast<uint8_t>(kind.data()[i]) : 0;
            if (ours != name[i])
            {
                message = "This firmware is not compatible with such device (deviceName mismatch)";
                return false;
            }
            if (ours == 0)
                break;
        }
    }
    if (!target.typeCode)
    {
        if (typeCodeOfKind(target.name) != file.typeCode)
        {
            message = "This firmware is not compatible with such device (deviceType from deviceName mismatch)";
            return false;
        }
    }
    else if (*target.typeCode != file.typeCode)
    {
        message = "This firmware is not compatible with such device (deviceType mismatch)";
        return false;
    }
    return true;
}

bool eFirmwareUpgraderTarsel::sendVerificationBlock(size_t size, eTSTransport& transport, wxString& message)
{
    if (size == 0)
        return true;
    if (size < minVerificationSize || size > maxVerificationSize)
    {
        message = "Wrong verification block size";
        return false;
    }
    // The payload buffer is erased flash beyond the payload.
    const eBytes block = payloadInPages(size);
    return transport.sendSetBuffer(verificationBuffer, {block.data(), size}, message, "Verification failed.");
}

const wxString eFirmwareUpgraderTarsel::programmingText =
    "Firmware of your device is upgrading.\nDo not turn off your computer nor device!";

bool eFirmwareUpgraderTarsel::preparePages(size_t pageSize, wxString& message)
{
    if (pageSize < minPageSize || pageSize > maxPageSize)
    {
        message = "Wrong page size.";
        return false;
    }
    // The last page is filled up with erased flash rather than read beyond the payload.
    m_pages = payloadInPages(pageSize);
    m_pageSize = pageSize;
    if (m_pages.size() / pageSize > maxPages)
    {
        message = "The firmware has more pages than the device can number.";
        return false;
    }
    return true;
}

int eFirmwareUpgraderTarsel::programmingSteps() const
{
    return static_cast<int>(m_pageSize ? m_pages.size() / m_pageSize : 0) + startSteps;
}

bool eFirmwareUpgraderTarsel::programFirmware(size_t pageSize, eTSTransport& transport, wxString& message)
{
    if (!preparePages(pageSize, message))
        return false;
    const std::unique_ptr<eIProgress> progress =
        thePrompter->startProgress(theAppTitle, programmingText, programmingSteps(), false);
    return programPages(transport, message, [&](int position) { progress->update(position); });
}

bool eFirmwareUpgraderTarsel::programPages(eTSTransport& transport, wxString& message,
                                           const std::function<void(int)>& report)
{
    const auto started = std::chrono::steady_clock::now();
    bool ok = true;
    int position = 0;
    progremTextFlash(ok, position, report, transport, message);
    if (ok)
        ok = transport.sendSetBuffer(finishUpgradeBuffer, {}, message);
    for (int step = 0; step < startSteps; ++step)
    {
        m_clock.sleepMs(startStepMs);
        report(++position);
    }

    debugTrace(ok ? "Firmware upgrade COMPLETE.\n" : "Firmware upgrade ABORTED.\n");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    debugTrace("::::::::::::::::::::::::::::::::::::::::\n             %.1f seconds\n"
               "::::::::::::::::::::::::::::::::::::::::\n",
               seconds);
    return ok;
}

void eFirmwareUpgraderTarsel::progremTextFlash(bool& ok, int& position, const std::function<void(int)>& report,
                                               eTSTransport& transport, wxString& message)
{
    const size_t pageSize = m_pageSize;
    const size_t pageCount = pageSize ? m_pages.size() / pageSize : 0;
    debugTrace(" --- progremTextFlash(): numTextPages:%4i\n", static_cast<int>(pageCount));
    if (pageCount == 0 || !ok)
        return;
    eBytes data(pageSize + 2);
    for (size_t page = 0; page < pageCount; ++page)
    {
        report(++position);
        storeU16(data.data(), static_cast<uint16_t>(page));
        std::copy_n(m_pages.begin() + page * pageSize, pageSize, data.begin() + 2);
        if (!transport.sendSetBuffer(firmwarePageBuffer, data, message, "The device has rejected the upgrade."))
        {
            ok = false;
            return;
        }
        m_clock.sleepMs(1);
    }
}
