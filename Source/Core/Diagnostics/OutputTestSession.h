#pragma once

#include "Model/Log/LogStore.h"
#include "Model/Sensors/OutputTest.h"

#include <functional>

class eCommunication;

// One opening of the output tester: it is the log's blob listener and has the unit stream the test's progress for
// as long as it lives, sends the test and stop requests, and turns the blobs into the progress line.
class eOutputTestSession : public eILogBlobListener
{
public:
    // `values` are the user's choices, which outlive the session.
    eOutputTestSession(eCommunication& comm, eLogStore& store, eOutputTestValues& values,
                       const eOutputTester::eConfiguration& configuration);
    ~eOutputTestSession();
    eOutputTestSession(const eOutputTestSession&) = delete;
    eOutputTestSession& operator=(const eOutputTestSession&) = delete;

    const eOutputTester& tester() const { return m_tester; }
    eOutputTestValues& values() { return m_values; }
    eOutputTestRows rows() const { return m_tester.rows(m_values); }

    // The request goes whether or not the unit acknowledges it; the blobs tell whether the test runs.
    void startTest();
    // Sends the stop request, ignores the next three blobs, which may still report the test, and hides the progress.
    void stopTest();
    // The user changed a value. A new input level goes to a running test; any other change stops it.
    void valueChanged(bool isInputRow);

    bool isRunning() const { return m_running; }
    // Empty while no test runs.
    const wxString& progressText() const { return m_progressText; }
    // After each blob that changed the progress line.
    std::function<void()> onProgress;

    void onLogBlob(uint8_t blobId, eByteSpan data) override;

private:
    static constexpr uint8_t blobsAfterStop = 3;

    void setProgress(const wxString& text);

    eCommunication& m_comm;
    eLogStore& m_store;
    eOutputTestValues& m_values;
    eOutputTester m_tester;
    bool m_running = false;
    bool m_testRequested = false; // Since the last acknowledged stop.
    uint8_t m_skipBlobs = 0;
    wxString m_progressText;
};
