/*
 * Turns the user's commands into packets for the unit and keeps count of the changes that it would
 * lose with its power. Commands that wait do so behind a progress, with the exchange run under the
 * adapter lock and the model read before it or updated after it. Edits of tables and variables go
 * to the device link's queue instead. Releases of overrides, tests and streams that did not arrive
 * collect in `m_owed` until `sendOwedReleases` delivers them in one packet.
 */
#include "Core/DeviceCommands.h"

#include "Common/Files.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
#include "Core/ConnectionHost.h"
#include "Core/DeviceList.h"
#include "Core/DeviceManager.h"
#include "Core/LinkState.h"
#include "Core/Transport.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/Upload.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Sensors/OutputTest.h"
#include "Protocol/PacketBuilder.h"

#include <wx/utils.h>

#include <algorithm>

namespace
{
constexpr size_t maxUrlSize = 512;
// Used twice in a restart: as the sleep before the unit is selected again, and as an argument of
// that selection.
constexpr int rebootMs = 1000;
constexpr uint8_t allThrottles = 255;

// Six bytes, the same layout for throttles and camshafts. The releases send it with mode 0 and
// both values 0.
eBytes overridePayload(uint8_t target, uint8_t mode, uint16_t first, uint16_t second)
{
    eBytes payload;
    eByteWriter{payload}.u8(target).u8(mode).u16(first).u16(second);
    return payload;
}

// One command of the user's, behind a progress: a unit that has stopped answering freezes no window while the
// transport asks it again.
bool awaitCommand(const wxString& title, const wxString& text, const std::function<bool()>& exchange)
{
    // The lock is taken inside the lambda, so the thread that runs the exchange is the one that
    // holds it.
    return awaitBehindProgress(title, text, [&] {
        const eAdapterLock lock;
        return exchange();
    });
}
}

bool eDeviceCommands::sendItem(eItem item, eByteSpan payload)
{
    ePacketBuilder builder;
    builder.addItem(item, payload);
    return theTransport->sendPacket(builder);
}

bool eDeviceCommands::readAllDataToTransfer()
{
    // This runner calls the exchange directly, so the caller's thread blocks until the read ends.
    return readDeviceImage([](const std::function<bool()>& exchange) { return exchange(); });
}

bool eDeviceCommands::readConfiguration()
{
    return behindProgress("Reading configuration...", "Reading the configuration from the device...", [this] {
        return readDeviceImage([](const std::function<bool()>& exchange) { return awaitExchange(exchange); });
    });
}

bool eDeviceCommands::readDeviceImage(const eExchangeRunner& run)
{
    // The password may have been edited, and the unit masks its replies with the one that it holds now.
    if (m_state.isConnected())
        refreshPasswordKey();

    // The exchanges fill an image of their own, which the device image takes over on the GUI thread.
    const auto image = std::make_unique<eConfigImage>();
    // Both sizes are fetched before the run, so the exchange, which may be on another thread,
    // needs nothing from the model.
    const size_t variableEnd = theMemoryMap->variableEnd;
    const uint8_t regionCount = theUberBuffer->regionCount();
    const bool read = run([&] {
        const eAdapterLock lock;
        return theTransport->requestBuffer(deviceBuffer::variables, {image->data(), variableEnd}) &&
               readUberBuffer(*image, regionCount);
    });
    // Taken over before the result is tested, so a failed read replaces the previous device image
    // too.
    theMemoryMap->deviceImage.bytes = image->bytes;
    if (!read)
        return false;
    // The result is ignored: a configuration whose log requests cannot be derived still counts as
    // read.
    syncLogRequests();
    if (theProductFlags->dumpImages && createFolders(theDeviceManager->getCurrentDeviceDir()))
        writeImageDumps(theMemoryMap->deviceImage, theDeviceManager->getCurrentDeviceDir() + "aaa_");
    return true;
}

// The header says how much follows.
bool eDeviceCommands::readUberBuffer(eConfigImage& image, uint8_t regionCount)
{
    const eMutableByteSpan bytes = image.uberBuffer();
    if (!theTransport->requestBuffer(deviceBuffer::uberBuffer, bytes.first(uber::headerSize)))
        return false;
    // The start of the region after the last one is the end of them all, taken from the header
    // just read. If that is 3000, then 3000 bytes are requested. The cap keeps a larger value from
    // reaching past the buffer.
    const size_t dataSize = std::min(uberRegionStart(bytes, regionCount), uber::dataSize);
    // The last argument skips the header in the unit's buffer, just as `subspan` does in ours.
    return theTransport->requestBuffer(deviceBuffer::uberBuffer, bytes.subspan(uber::headerSize, dataSize),
                                       uber::headerSize);
}

bool eDeviceCommands::writeConfiguration()
{
    if (!m_state.isConnected())
        return false;
    const bool sent = behindProgress("Sending project...", "Sending the project to the device...", [] {
        eIDeviceLink& link = deviceLink();
        // The packets are built before the exchange starts and outlive it, so the sending thread
        // only refers to them.
        eUploadPackets packets = prepareUpload();
        const bool sent = awaitExchange([&] {
            const eAdapterLock lock;
            return sendUpload(link, packets);
        });
        // Runs after a failed upload as well, which is why the result is kept and returned
        // afterwards.
        finishUpload(link);
        return sent;
    });
    return sent;
}

bool eDeviceCommands::syncLogRequests()
{
    const eByteSpan uberBuffer = theMemoryMap->deviceImage.uberBuffer();
    // A reference into the device image: whatever is assigned to the block below changes the image
    // itself.
    eLogRequestBlock& block = logSettingsOf(theMemoryMap->deviceImage);
    block.resetFrequencies();
    if (!eUberBuffer::copyRegionFrom(uberBuffer, L_RequestHeader, block.request.header) ||
        !eUberBuffer::copyRegionFrom(uberBuffer, L_ProfileOne, block.request.profiles[0]) ||
        !eUberBuffer::copyRegionFrom(uberBuffer, L_ProfileTwo, block.request.profiles[1]))
        return false;

    // Not every entry of the frequency table shows in a request, so the same request must not pass for a difference.
    if (block.request != workingLogSettings().request)
        return block.readFrequenciesFromRequest();
    // With equal requests the working settings are copied whole, including the frequencies that a
    // request cannot express.
    block = workingLogSettings();
    return true;
}

// Offline the link sends nothing, and tells the user of the first edit that a lost connection kept from the unit.
bool eDeviceCommands::writeTables(int offset, int size)
{
    debugTrace("writeTables: offset=%i, size=%i\n", offset, size);
    ePacketBuilder builder;
    // Edits take the link's queue, not `sendItem`, so a run of them opens no progress.
    prepareTableData(builder, offset, size);
    return deviceLink().queuePacket(builder);
}

bool eDeviceCommands::writeWholeTable(const eMapTable& table)
{
    ePacketBuilder builder;
    prepareWholeTable(builder, table);
    return deviceLink().queuePacket(builder);
}

bool eDeviceCommands::writeSingleVariable(const eMapVariable& variable)
{
    ePacketBuilder builder;
    prepareVariable(builder, variable);
    return deviceLink().queuePacket(builder);
}

// An upload of forty packets adds 1, at its end; three separate edits add 3. The beginning is
// tested before the end, so a packet that holds both also adds 1 and leaves no upload open.
void eDeviceCommands::countSent(const ePacketBuilder::eItemSet& items)
{
    if (ePacketBuilder::holds(items, eItem::beginUpload))
        m_inUpload = true;
    if (ePacketBuilder::holds(items, eItem::endUpload))
    {
        m_inUpload = false;
        ++m_changesNotPermanent;
    }
    else if (!m_inUpload && ePacketBuilder::writesConfiguration(items))
    {
        ++m_changesNotPermanent;
    }
}

bool eDeviceCommands::makeMapsPermanent()
{
    if (!m_state.isConnected() ||
        !awaitCommand("Making permanent...", "Storing the configuration in the device's memory...",
                      [] { return theTransport->sendCommand(rawCommand::makePermanent); }))
        return false;
    m_host.get().playMakePermanentSound();
    m_state.setStatus(eStatusField::Connection, "PERMANENT", eStatusLevel::Warning);
    // Reset only after the unit has acknowledged the command; a failure returns earlier and keeps
    // the count.
    m_changesNotPermanent = 0;
    return true;
}

bool eDeviceCommands::rebootDevice()
{
    if (!m_state.isConnected() || m_devices.isInBootloader())
        return false;
    // Stays in scope until the function returns, so it spans the wait and the new connection as
    // well.
    const eAutoConnectPause pause{m_state};
    // A unit that has restarted acknowledges no repeat, so only a refusal says that it has not.
    const bool restarting = awaitCommand("Rebooting device...", "Restarting the device...", [this] {
        // The unlocking must succeed first. After that, silence counts as a restart, and only a
        // refusal as a failure.
        return m_restart.unlockDevice() &&
               (theTransport->sendCommandPacket(eItem::reboot) || !theTransport->wasRefused());
    });
    bool answered = false;
    if (!restarting)
        debugTrace("ERROR: the device did not take the reboot command\n");
    else
    {
        // It starts again from its permanent memory.
        m_changesNotPermanent = 0;
        m_state.setConnected(false);
        // The unit's time to restart, and its answer, are awaited off the GUI thread.
        answered = behindProgress("Rebooting device...", "Waiting for the device...", [this] {
            // Selects the same table entry again. The runner sleeps before it calls `select`,
            // which gives the unit a second to start without holding up the GUI thread.
            return m_devices.selectDevice(m_devices.getCurrentDeviceIndex(), rebootMs,
                                          [](const std::function<bool()>& select) {
                                              return awaitExchange([&] {
                                                  wxMilliSleep(rebootMs);
                                                  return select();
                                              });
                                          });
        });
    }
    // Still false if the command failed, so that case and a unit that stays silent both end
    // disconnected.
    if (answered)
        return m_restart.connectAgain();
    m_state.setConnected(false);
    showMessageBox("Connection lost", wxOK | wxICON_WARNING);
    return false;
}

bool eDeviceCommands::writeDeviceName(const wxString& name)
{
    // Both branches must fill the whole field, because `first` below takes exactly `nameSize`
    // bytes. An empty name becomes all 0xFF, which `decodeDeviceName` reads back as no name.
    eBytes bytes;
    if (name.empty())
        bytes.assign(identityLayout::nameSize, 0xFF);
    else
        eByteWriter{bytes}.utf8(name, identityLayout::nameSize);
    if (!m_state.isConnected() || !awaitCommand("Setting device name...", "Sending the name to the device...",
                                                [&] { return sendItem(eItem::writeDeviceName, bytes); }))
        return false;
    // Looked up after the wait, during which the event loop ran and the table may have changed.
    // Our copy of the name changes only once the unit has acknowledged it.
    eConnectedDevice& device = *m_devices.getCurrentDevice();
    device.setNameBytes(eByteSpan{bytes}.first<identityLayout::nameSize>());
    theDeviceManager->identify(device);
    m_devices.updateDeviceButtons();
    return true;
}

bool eDeviceCommands::setDeviceClock(const wxDateTime::Tm& time)
{
    if (!m_state.isConnected() || m_devices.isInBootloader())
        return false;
    // Eight bytes. wxWidgets counts months from 0, so March is 2 and goes out as 3. Milliseconds
    // shrink to tenths of a second: 730 becomes 7.
    eBytes payload;
    eByteWriter{payload}
        .u16(time.year)
        .u8(static_cast<uint8_t>(time.mon + 1))
        .u8(static_cast<uint8_t>(time.mday))
        .u8(static_cast<uint8_t>(time.hour))
        .u8(static_cast<uint8_t>(time.min))
        .u8(static_cast<uint8_t>(time.sec))
        .u8(static_cast<uint8_t>(time.msec / 100));
    return awaitCommand("Setting the clock...", "Sending the time to the device...",
                        [&] { return sendItem(eItem::setClock, payload); });
}

bool eDeviceCommands::writeDeviceUrl(const wxString& url)
{
    // The limit counts UTF-8 bytes, not characters: 300 letters of two bytes each make 600 and are
    // rejected, while exactly 512 bytes pass.
    if (utf8Length(url) <= maxUrlSize)
        return awaitCommand("Writing the web address...", "Sending the web address to the device...",
                            [&] { return sendItem(eItem::writeUrl, toUtf8(url)); });
    showErrorBox("URL too long, max 512B");
    return false;
}

bool eDeviceCommands::requestBlobStream(uint8_t kind, uint32_t parameter)
{
    eBytes payload;
    eByteWriter{payload}.u8(kind).u32(parameter);
    return sendItem(eItem::startBlobStream, payload);
}

bool eDeviceCommands::stopBlobStream()
{
    return sendItem(eItem::stopBlobStream);
}

void eDeviceCommands::appendDbwOverride(ePacketBuilder& builder, uint8_t throttle, uint8_t mode, uint16_t valueA,
                                        uint16_t valueB)
{
    builder.addItem(eItem::dbwOverride, overridePayload(throttle, mode, valueA, valueB));
}

bool eDeviceCommands::setDbwOverride(uint8_t throttle, uint8_t mode, uint16_t valueA, uint16_t valueB)
{
    return sendItem(eItem::dbwOverride, overridePayload(throttle, mode, valueA, valueB));
}

bool eDeviceCommands::clearDbwOverride()
{
    // One packet addresses all throttles. Unlike `releaseDbwOverrides`, a failure here is only
    // reported and not owed.
    return setDbwOverride(allThrottles, 0, 0, 0);
}

bool eDeviceCommands::setVvtOverride(uint8_t camshaft, uint8_t mode, uint16_t value1, uint16_t value2)
{
    return sendItem(eItem::vvtOverride, overridePayload(camshaft, mode, value1, value2));
}

bool eDeviceCommands::sendOrOwe(eItem item, eBytes payload)
{
    if (m_state.isConnected() && sendItem(item, payload))
        return true;
    // Item and payload must both match. Releases of camshafts 0 and 1 are therefore owed
    // separately, while releasing camshaft 1 twice leaves one entry.
    const auto same = [&](const eOwedItem& owed) { return owed.item == item && owed.payload == payload; };
    if (std::ranges::none_of(m_owed, same))
        m_owed.push_back({item, std::move(payload)});
    return false;
}

bool eDeviceCommands::releaseDbwOverrides()
{
    return sendOrOwe(eItem::dbwOverride, overridePayload(allThrottles, 0, 0, 0));
}

bool eDeviceCommands::releaseVvtOverride(uint8_t camshaft)
{
    return sendOrOwe(eItem::vvtOverride, overridePayload(camshaft, 0, 0, 0));
}

bool eDeviceCommands::stopOutputTest()
{
    const eOutputTestRequest& stop = outputTestStopRequest;
    eBytes payload;
    // Nine bytes in the same order as in `startOutputTest`; the two must change together, as they
    // fill the same item.
    eByteWriter{payload}
        .u8(stop.mode)
        .u8(stop.output)
        .u8(stop.count)
        .u16(stop.onTime)
        .u16(stop.offTime)
        .u16(stop.delay);
    return sendOrOwe(eItem::testOutput, std::move(payload));
}

bool eDeviceCommands::releaseBlobStream()
{
    return sendOrOwe(eItem::stopBlobStream, {});
}

void eDeviceCommands::sendOwedReleases()
{
    if (m_owed.empty())
        return;
    // One packet carries all the releases, so they are acknowledged together or all stay owed.
    ePacketBuilder builder;
    for (const eOwedItem& owed : m_owed)
        builder.addItem(owed.item, owed.payload);
    // `awaitCommand` already holds the adapter lock here, hence the sending call that takes none.
    if (!awaitCommand("Connecting...", "Ending the tests that the lost connection left running...",
                      [&] { return theTransport->sendPacketNoLock(builder); }))
    {
        debugWarning("The unit did not acknowledge the end of the tuner overrides and output tests that the lost "
                     "connection left running.");
        return;
    }
    debugTrace("Ended %i tuner overrides, output tests or blob streams that the lost connection left running.\n",
               static_cast<int>(m_owed.size()));
    // Reached only after the acknowledgement; clearing earlier would forget releases that the unit
    // never received.
    m_owed.clear();
}

bool eDeviceCommands::startOutputTest(uint8_t mode, uint8_t output, uint8_t count, uint16_t onTime, uint16_t offTime,
                                      uint16_t delay)
{
    eBytes payload;
    // The byte order here is the one that `stopOutputTest` repeats for its stop request.
    eByteWriter{payload}.u8(mode).u8(output).u8(count).u16(onTime).u16(offTime).u16(delay);
    return sendItem(eItem::testOutput, payload);
}
