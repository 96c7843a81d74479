#include "Core/Diagnostics/OutputTestSession.h"

#include "Core/BackgroundExchanges.h"
#include "Core/Communication.h"

namespace
{
// A request of the user's goes to the unit off the GUI thread and behind a modal progress: a unit that has stopped
// answering freezes no window while the transport asks it again. False when it was not acknowledged.
bool sendTestRequest(const std::function<bool()>& send)
{
    return awaitBehindProgress("Test Outputs", "Sending the request to the device...", send);
}
}

eOutputTestSession::eOutputTestSession(eCommunication& comm, eLogStore& store, eOutputTestValues& values,
                                       const eOutputTester::eConfiguration& configuration)
    : m_comm{comm}, m_store{store}, m_values{values}, m_tester{configuration}
{
    m_tester.adjust(m_values);
    m_store.setBlobListener(this);
    m_comm.requestBlobStream(outputTest::blobKind, outputTest::streamParameter);
}

eOutputTestSession::~eOutputTestSession()
{
    m_store.setBlobListener(nullptr);
    // A test that the link's end may have left running is stopped once a unit is connected again.
    if (m_testRequested)
        m_comm.commands().stopOutputTest();
    m_comm.commands().releaseBlobStream();
}

void eOutputTestSession::startTest()
{
    const eOutputTestRequest request = m_tester.request(m_values);
    sendTestRequest([&] {
        return m_comm.commands().startOutputTest(request.mode, request.output, request.count, request.onTime,
                                                 request.offTime, request.delay);
    });
    m_testRequested = true;
}

void eOutputTestSession::stopTest()
{
    const eOutputTestRequest& stop = outputTestStopRequest;
    m_testRequested = !sendTestRequest([&] {
        return m_comm.commands().startOutputTest(stop.mode, stop.output, stop.count, stop.onTime, stop.offTime,
                                                 stop.delay);
    });
    // A stop that did not reach the unit, as while another exchange was awaited, leaves its test running, and the
    // window goes on showing it.
    if (m_testRequested)
        return;
    m_skipBlobs = blobsAfterStop;
    setProgress({});
}

void eOutputTestSession::valueChanged(bool isInputRow)
{
    if (!m_running)
        return;
    if (isInputRow)
        startTest();
    else
        stopTest();
}

void eOutputTestSession::onLogBlob(uint8_t blobId, eByteSpan data)
{
    if (m_skipBlobs != 0)
    {
        --m_skipBlobs;
        return;
    }
    m_running = false;
    eOutputTesterBlobData blob;
    if (!blob.parseData(blobId, data))
        return;
    m_running = blob.isRunning();
    setProgress(outputTestProgressText(blob));
}

void eOutputTestSession::setProgress(const wxString& text)
{
    if (text == m_progressText)
        return;
    m_progressText = text;
    if (onProgress)
        onProgress();
}
