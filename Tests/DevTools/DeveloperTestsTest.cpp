/*
 * Runs the developers' self-tests without hardware: the cross test of two adapters over an
 * in-memory cable and over a virtual bus, the filling of a string array, and the naming of events.
 * Much of what they find goes to the trace, so the tests wrap them in traceOf and search the text
 * it returns. In the cable tests two queues join the ends crosswise, and what one end writes is at
 * once there for the other to read.
 */
#include "Application/Tests/DeveloperTests.h"

#include "CAN/BrannocConnector.h"
#include "CAN/PCAN/PeakConnector.h"
#include "Common/Trace.h"
#include "Support/ConnectedTest.h"
#include "Support/ModelTest.h"

#include <deque>

using testing::HasSubstr;
using testing::Not;

namespace
{

using DeveloperTests = eModelTest;

// One end of a cable between two adapters; the receiving end can lose a frame.
class eCableEnd : public UsbInterface
{
public:
    // The queues are held by reference, so they have to outlive both ends; the tests declare them
    // first.
    eCableEnd(std::deque<eCanFrame>& out, std::deque<eCanFrame>& in) : m_out(out), m_in(in) {}

    // The default matches no index, so nothing is lost.
    int dropFrame = -1; // Of those received, counted from 0.

    eOpenResult open() override { return eOpenResult::Opened; }
    void close() override { ++closes; }
    size_t maxTransferSize() const override { return 8; }
    void setListenOnly(bool) override {}
    void setSpeed(unsigned) override {}
    // Frames travel through writeDataN alone; this call and writeCommand pass nothing on and
    // return false.
    bool writeBuffer(uint32_t, eByteSpan, bool) override { return false; }
    bool writeCommand(uint8_t) override { return false; }
    bool writeDataN(const eCanFrame& frame) override
    {
        m_out.push_back(frame);
        return true;
    }
    // Hands over at most one frame a call, however long the span, which must have room for one. It
    // does not wait: with nothing left to deliver it returns an empty result.
    eReadResult read(std::span<eCanFrame> frames, bool anyDlc, int) override
    {
        while (!m_in.empty())
        {
            const eCanFrame frame = m_in.front();
            m_in.pop_front();
            // The count goes up for each frame taken, even one then refused for its length, so
            // dropFrame is an index into all the frames read here. A skipped frame has already
            // left the queue and is gone for good.
            if (m_received++ == dropFrame || (!anyDlc && frame.dlc != 8))
                continue;
            frames[0] = frame;
            return {.complete = true, .count = 1};
        }
        return {};
    }
    // Frames cleared here are not counted in m_received.
    void flush() override { m_in.clear(); }
    bool isOpen() const override { return true; }
    wxString getStatusText() override { return "OK"; }
    wxString getName() const override { return "cable"; }
    void setAcceptanceRange(uint32_t, uint32_t) override {}

    int closes = 0;

private:
    std::deque<eCanFrame>& m_out;
    std::deque<eCanFrame>& m_in;
    int m_received = 0;
};

// The order matters: the trace file is opened before run(), and the trace is turned away from it
// before it is read back.
std::string traceOf(const eSandbox& sandbox, const std::function<void()>& run)
{
    openTraceFile(sandbox.tempPath("trace.txt"));
    run();
    openTraceFile();
    return eSandbox::readFile(sandbox.tempPath("trace.txt"));
}

size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search goes on one character after the last match, so overlapping matches count: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(DeveloperTests, TheAdapterCrossTestPassesBothWaysOverACable)
{
    std::deque<eCanFrame> toPeak, toBrannoc;
    // Each end takes its outgoing queue first, so the two are passed in opposite order.
    eCableEnd brannoc(toPeak, toBrannoc), peak(toBrannoc, toPeak);
    bool passed = false;
    const std::string trace = traceOf(*this, [&] { passed = crossTestAdapters(brannoc, peak, 2); });
    EXPECT_TRUE(passed);
    EXPECT_THAT(trace, HasSubstr("-------- repeat: #1 peak -> brannoc -------\n"));
    EXPECT_THAT(trace, HasSubstr("ds = "));
    EXPECT_THAT(trace, Not(HasSubstr("myassertFailed")));
}

TEST_F(DeveloperTests, AReceiverThatLosesAFrameStopsTheCrossTest)
{
    std::deque<eCanFrame> toPeak, toBrannoc;
    eCableEnd brannoc(toPeak, toBrannoc), peak(toBrannoc, toPeak);
    peak.dropFrame = 100; // The 94th test frame: 6 markers come before it.
    // Starts as the opposite of what is expected, so the result has to come from the cross test.
    bool passed = true;
    const std::string trace = traceOf(*this, [&] { passed = crossTestAdapters(brannoc, peak, 10); });
    EXPECT_FALSE(passed);
    // Indexes 0 to 5 are the markers, so index 100 carries sequence number 94. With it lost, the
    // receiver still waits for 94 when 95 arrives.
    EXPECT_THAT(trace, HasSubstr("wrong seq:   94 vs packet 95\nmyassertFailed\n\texpr: seq == packetSeq\n"));
    // The failure came in the first direction, so the other one was not started, nor the remaining
    // repeats.
    EXPECT_THAT(trace, Not(HasSubstr("peak -> brannoc")));
    EXPECT_EQ(brannoc.closes, 1);
    EXPECT_EQ(peak.closes, 1);
}

TEST_F(DeveloperTests, TheAdaptersCrossTestOnTheVirtualBus)
{
    eTestBus bus({}, "brannoc");
    // Both adapters are given the same socket, which puts them on one bus; this is set before the
    // connectors are made.
    setenv("VELLIX_CAN", ("brannoc:" + eTestBus::socketPath() + ",peak:" + eTestBus::socketPath()).c_str(), 1);
    BrannocConnector brannoc;
    PeakConnector peak;
    bool passed = false;
    const std::string trace = traceOf(*this, [&] { passed = crossTestAdapters(brannoc, peak, 1); });
    EXPECT_TRUE(passed) << trace.substr(0, 2000);
}

TEST_F(DeveloperTests, TheStringArrayTracesItsGrowthFrom35Once)
{
    eArray<wxString> texts;
    const std::string trace = traceOf(*this, [&] { texts = fillStringArray(); });
    EXPECT_EQ(countOf(trace, "now\n"), 1U);
    EXPECT_EQ(countOf(trace, "---------\n"), 0U);
    EXPECT_EQ(texts.count(), 100);
    // The array has room for 40 more than the 100 texts it holds.
    EXPECT_EQ(texts.capacity(), 140);
}

TEST_F(DeveloperTests, EventTypesAreNamedAsTheToolkitNamesThem)
{
    EXPECT_EQ(eventTypeName(wxEVT_BUTTON), "wxEVT_BUTTON");
    EXPECT_EQ(eventTypeName(wxEVT_ANY), "wxEVT_ANY");
    EXPECT_EQ(eventTypeName(wxEVT_WINDOW_MODAL_DIALOG_CLOSED), "wxEVT_WINDOW_MODAL_DIALOG_CLOSED");
    // A type made at run time has no name to look up, and its number can differ from run to run,
    // so the expected text is built from it.
    const wxEventType custom = wxNewEventType();
    EXPECT_EQ(eventTypeName(custom), wxString::Format("custom=%i", int(custom)));

    const std::string trace = traceOf(*this, [] {
        printEvent(wxCommandEvent(wxEVT_MENU));
        printEvent(wxIdleEvent());
    });
    EXPECT_EQ(trace.find("filterEvent: eventType=wxEVT_MENU\n") != std::string::npos, true);
    EXPECT_THAT(trace, Not(HasSubstr("wxEVT_IDLE")));
}

} // namespace
