// The live capture of one received frame while its editor is open: asks the unit for the frame's blobs, is the log
// store's one blob listener, keeps the latest blob and hands each on to the channel or index editor open on top.
// Destroying it stops the stream and leaves the log store without a listener.
#pragma once

#include "Model/CanFrames/CaptureBlob.h"
#include "Model/Log/LogStore.h"

#include <functional>

class eCommunication;

class eCanCapture : public eILogBlobListener
{
public:
    using eClock = std::function<double()>; // seconds

    eCanCapture(eCommunication& comm, eLogStore& store, eClock clock = {});
    ~eCanCapture();
    eCanCapture(const eCanCapture&) = delete;
    eCanCapture& operator=(const eCanCapture&) = delete;

    // Restarts the capture for the frame (captureParameter). Requests that come faster than the unit answers, such as
    // one for each key typed into the identifier, are sent as one at the next flush().
    void request(uint32_t parameter);
    // Sends the waiting request, if any, once a unit is connected; to be called from a timer, never from inside a blob
    // delivery. False when it was not acknowledged, which ends the connection; it is not tried again. False too while
    // another exchange is awaited, when nothing is sent and the request goes on waiting.
    bool flush();
    bool hasWaitingRequest() const { return m_waiting.has_value(); }

    // The listener of the editor open on top, or null. Every 14-byte blob goes on to it.
    void setForwardTarget(eILogBlobListener* target) { m_forward = target; }

    // Called with each blob after it was kept; it may change windows but must not open a modal box.
    std::function<void(const eCaptureBlob&)> onCapture;

    const std::optional<eCaptureBlob>& latest() const { return m_latest; }
    // What the frame editor's test data group shows for the latest blob.
    eCaptureTexts texts() const;

    void onLogBlob(uint8_t blobId, eByteSpan data) override;

private:
    eCommunication& m_comm;
    eLogStore& m_store;
    eClock m_clock;
    eCaptureRate m_rate;
    std::optional<uint32_t> m_waiting;
    bool m_streaming = false;
    std::optional<eCaptureBlob> m_latest;
    eILogBlobListener* m_forward = nullptr;
};
