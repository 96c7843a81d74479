#include "UI/CanFrames/CanCapture.h"

#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
#include "Core/Communication.h"

#include <chrono>

namespace
{
double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}

eCanCapture::eCanCapture(eCommunication& comm, eLogStore& store, eClock clock)
    : m_comm{comm}, m_store{store}, m_clock{clock ? std::move(clock) : eClock{steadySeconds}}
{
}

eCanCapture::~eCanCapture()
{
    if (m_streaming && m_comm.isConnected())
        m_comm.stopBlobStream();
    m_store.setBlobListener(nullptr);
}

void eCanCapture::request(uint32_t parameter)
{
    m_waiting = parameter;
    m_rate.restart(m_clock());
    m_store.setBlobListener(this);
}

bool eCanCapture::flush()
{
    // Offline the request waits for the connection, and the editor shows what it had.
    if (!m_waiting || !m_comm.isConnected())
        return true;
    // Nothing may be asked of the unit then: the request waits for the next flush.
    if (isAwaitingExchange())
        return false;
    const uint32_t parameter = *std::exchange(m_waiting, std::nullopt);
    // The frame counter restarts with the request, so the rate is measured from its sending.
    m_rate.restart(m_clock());
    m_streaming = true;
    // Off the GUI thread and behind a modal progress: a unit that has stopped answering freezes no window while the
    // transport asks it again.
    eCommunication& comm = m_comm;
    return awaitBehindProgress("Live capture", "Asking the device for the frame...",
                               [&] { return comm.requestBlobStream(captureBlob::canFrameKind, parameter); });
}

eCaptureTexts eCanCapture::texts() const
{
    if (!m_latest)
        return {};
    return captureTexts(*m_latest, m_rate.frequencyText(m_latest->counter, m_clock()));
}

void eCanCapture::onLogBlob(uint8_t blobId, eByteSpan data)
{
    const std::optional<eCaptureBlob> blob = parseCaptureBlob(data);
    if (!blob)
    {
        debugTrace("[eCanbusReceiveFrameDialog] Live Capture data: expected %i bytes (got %i)\n",
                   static_cast<int>(captureBlob::size), static_cast<int>(data.size()));
        return;
    }
    m_latest = blob;
    if (onCapture)
        onCapture(*blob);
    if (m_forward)
        m_forward->onLogBlob(blobId, data);
}
