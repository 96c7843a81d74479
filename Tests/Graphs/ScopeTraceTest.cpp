// What the scope shows, and which stretch of it, without a window.
#include "ScopeCapture.h"
#include "Support/Test.h"
#include "UI/Graphs/Scope/ScopeView.h"

using testing::ElementsAre;
using testing::Field;
using enum eScopeEventKind;
using enum eScopeSignal;

namespace
{
eScopeView viewOf(const eScopeCapture& capture, int width)
{
    eScopeView view;
    view.setWidth(width);
    view.setCapture(eScopeTrace{capture.data()});
    return view;
}
}

// The teeth lie at 2 and 2 + 4 = 6 ms, which is the length, although secondary edges follow at 9.
// An edge's time is its end: the first ends at 2 + 1 = 3 and, being 0.5 wide, starts at 2.5.
TEST(ScopeTrace, OnlyPrimaryEdgesMoveTheTimeOn)
{
    eScopeCapture capture;
    capture.header[scopeHeader::rowTable + 3] = 1;
    capture.tooth(0, 2).edge(SecondaryTrigger, 1, 0.5).event(Pump, 0, false, 1.5).tooth(0xFE, 4);
    capture.edge(SecondaryTrigger, 3).edge(eScopeSignal{6}, 3).edge(eScopeSignal{7}, 3);
    const eScopeTrace trace{capture.data()};

    EXPECT_EQ(trace.length(), 6);
    EXPECT_THAT(trace.primaryPulses(),
                ElementsAre(Field(&eScopePulse::tooth, 0), Field(&eScopePulse::tooth, std::nullopt)));
    const eScopeRow& secondary = trace.row(1);
    ASSERT_THAT(secondary.pulses, ElementsAre(Field(&eScopePulse::end, 3), Field(&eScopePulse::end, 9)));
    EXPECT_EQ(secondary.pulses[0].start, 2.5);
    EXPECT_EQ(secondary.pulses[0].factor, std::nullopt);
    EXPECT_EQ(secondary.pulses[1].factor, 2);
    EXPECT_TRUE(secondary.inverted);
    EXPECT_FALSE(trace.row(0).inverted);
    EXPECT_EQ(trace.row(eScopeTrace::eventRow).pulses.size(), 1u);
}

TEST(ScopeTrace, AnglesFollowTheToothNumbers)
{
    eScopeCapture capture;
    // Tooth n lies at n ms, the 0xFE at 70 and the next tooth 0 at 72.
    capture.teeth(1, 69).tooth(0xFE).tooth(0, 2).teeth(1, 5);
    const eScopeTrace trace{capture.data()};
    // At 71 ms the angle is interpolated over the gap between teeth 69 and 72. Before the capture
    // it is 0, and after the last tooth, at 77 ms, the 720 of the completed cycle remains.
    const std::pair<double, double> totals[] = {{-3, 0},   {0, 0},      {35, 350}, {71, 710},
                                                {72, 720}, {73.5, 735}, {99, 720}};
    for (const auto& [time, total] : totals)
        EXPECT_DOUBLE_EQ(trace.angleAtTime(time).total(), total) << time;
    EXPECT_DOUBLE_EQ(trace.angleAtTime(73.5).inCycle, 15);

    eScopeCapture oneRevolution;
    // Numbers now restart with each revolution. Tooth 0 at 36 ms therefore counts as 360 degrees,
    // and tooth 1 at 37 ms as 370.
    oneRevolution.header[scopeHeader::halfCycleNumbers] = 1;
    EXPECT_EQ(eScopeTrace{oneRevolution.teeth(1, 35).teeth(0, 3).data()}.angleAtTime(37).total(), 370);
    EXPECT_EQ(eScopeTrace{eScopeCapture{0}.teeth(1, 9).data()}.angleAtTime(5).total(), 0);
}

TEST(ScopeTrace, TheReadoutDescribesTheRangeOrElseTheMouse)
{
    const eScopeTrace trace{eScopeCapture{}.teeth(1, 71).data()};
    // The cursors keep their order in the angles, 100 - 300 = -200, while the time between them is
    // given without a sign.
    const auto range = trace.readout(30, 10, 0);
    EXPECT_THAT(range.range, ElementsAre(" t = 30.000 - 10.000 ms", L" Δt = 20.000 ms", L" α = 300.00 - 100.00 °",
                                         L" Δα = -200.00 °"));
    // The speed takes the range for one revolution: 60,000 / 20 ms = 3000. Teeth 10 and 30 both
    // count, which makes 21.
    EXPECT_THAT(range.plain, ElementsAre(" RPM = 3000.0", " 21 primary signals"));
    EXPECT_EQ(trace.readout(0.5, 1.5, 0).plain.back(), " 1 primary signal");
    // Two equal cursors mark no range, so the mouse at 2.5 ms is described instead.
    EXPECT_THAT(trace.readout(4, 4, 2.5).plain, ElementsAre(" t = 2.500 ms", L" α = 25.00 °"));
}

TEST(ScopeEvents, EndsArePairedWithinTheirSlot)
{
    eScopeCapture capture;
    capture.header[scopeHeader::letterLabels] = 1;
    capture.event(Ignition, 0, true, 2); // Began before the capture.
    // The slots overlap: the end at 5 ms belongs to index 2, begun at 3, although index 1 began in
    // between.
    capture.event(Injection, 2, false, 3).event(Injection, 1, false, 4).event(Injection, 2, true, 5);
    // The second beginning closes the bar of the first, 4..6. Its own bar never ends and is not
    // listed.
    capture.event(Injection, 1, false, 6);                              // Two beginnings.
    capture.event(Ignition, 1, true, 6).event(Ignition, 1, false, 7.5); // The spark before the dwell.
    capture.event(eScopeEventKind{7}, 0, false, 7).event(eScopeEventKind{7}, 0, true, 8);

    // Each bar becomes label, lane, from..to, with a ! if it is out of order. Letters replace
    // numbers because of the header flag, so index 2 reads C.
    std::vector<wxString> bars;
    const eScopeTrace trace{capture.data()};
    for (const eScopeEventBar& bar : trace.events())
        bars.push_back(wxString::Format("%s %d %g..%g%s", bar.label, bar.lane, bar.from.time, bar.to.time,
                                        bar.outOfOrder ? "!" : ""));
    EXPECT_THAT(bars, ElementsAre(L"ignA: 2.000\u200Ams 2 -inf..2", "injC 1 3..5", "injB 1 4..6",
                                  L"ignB: -1.500\u200Ams 2 6..7.5!", "unknown1 4 7..8"));
}

TEST(ScopeEvents, LabelsNameTheCylinders)
{
    eScopeHeader header{};
    const auto injector = [&](int index) { return outputLabel(header, "inj", scopeHeader::injectionMasks, index); };
    header[scopeHeader::cylinderNumbers + 1] = 2;
    EXPECT_EQ(injector(1), "-") << "no outputs per bank";

    header[scopeHeader::outputsPerBank] = 8;
    // A mask with the output's own bit alone adds nothing to the label, whereas 0b110 lists
    // cylinders 2 and 3.
    storeU16(&header[scopeHeader::injectionMasks + 2 * 9], 1 << 9);
    storeU16(&header[scopeHeader::injectionMasks + 2 * 1], 0b110);
    EXPECT_EQ(injector(9), "(s)inj2");
    EXPECT_EQ(injector(1), "inj2(2,3)");
    EXPECT_EQ(injector(0), "-");
    // The index divided by the outputs per bank gives the bank, the remainder the cylinder. With 8
    // a bank, 9 is output 1 of the second bank, (s); with 4 it is in the third, (t), and 13 in the
    // fourth, (x3). An empty mask leaves the brackets empty.
    header[scopeHeader::outputsPerBank] = 4;
    EXPECT_EQ(injector(9), "(t)inj2");
    EXPECT_EQ(injector(13), "(x3)inj2()");

    EXPECT_EQ(tdcLabel(header, 1), "tdc2");
    EXPECT_EQ(tdcLabel(header, 2), "#3");
    EXPECT_EQ(knockLabel(header, 0), "-");
    EXPECT_EQ(knockLabel(header, 1), "knk2:-");
    header[scopeHeader::knockNumbers + 1] = 1;
    EXPECT_EQ(knockLabel(header, 1), "knk2:1");
}

TEST(ScopeView, FitsZoomsAndScrollsWithinTheCapture)
{
    eScopeView view = viewOf(eScopeCapture{}.tooth(0, 0.5).teeth(1, 30), 800);
    view.fitToCapture();
    EXPECT_EQ(view.range(), 34);
    // The capture is 30.5 ms long. At 32 pixels a millisecond it would take 976 pixels, too many
    // for 800 but not for 1600, so widening the view doubles the zoom.
    EXPECT_EQ(view.zoom(), 16);
    EXPECT_EQ(view.lastPosition(), 0);
    view.setWidth(1600);
    EXPECT_EQ(view.zoom(), 32) << "still fitted";

    view.setWidth(600);
    view.zoomExtents(12, 4);
    EXPECT_EQ(view.zoom(), 32);
    // 600 pixels at 32 show 18.75 ms, so centring on 8 would start before 0; the position stops
    // there.
    EXPECT_EQ(view.position(), 0);
    view.zoomExtents(20, 22);
    EXPECT_EQ(view.zoom(), 128);
    EXPECT_EQ(view.position(), 19);
    // Panning goes by whole milliseconds: 300 pixels at 128 are 2.3 ms, so 2 ms or 256 pixels are
    // used and returned, and the position falls from 19 to 17.
    EXPECT_EQ(view.pan(300), 256);
    EXPECT_EQ(view.position(), 17);
    view.moveBy(100);
    EXPECT_EQ(view.position(), 30);

    view.zoomBy(20);
    EXPECT_EQ(view.zoom(), 4000);
    view.zoomBy(-20);
    EXPECT_EQ(view.zoom(), 1);
}

TEST(ScopeView, LocksOnTheFirstCycleWithRoomBeforeIt)
{
    constexpr uint32_t cycleMark = eScopeSample::marker1Flag | eScopeSample::marker2Flag;
    eScopeCapture capture;
    capture.tooth(0, 5, cycleMark).tooth(0, 20).tooth(0, 0.5, cycleMark).tooth(0, 1024, cycleMark).tooth(1, 4096);
    eScopeView view = viewOf(capture, 512);
    view.cycleLock = true;
    view.fitToCapture();
    EXPECT_DOUBLE_EQ(view.zoom(), 0.35);
    // The marked cycles begin at 5, 25.5 and 1049.5 ms. The first has too little before it, so the
    // view starts about 10 ms ahead of the second.
    EXPECT_EQ(view.start(), 15);

    EXPECT_EQ(view.pan(-35), -35) << "at less than a pixel a millisecond";
    // The 35 pixels are 100 ms at this zoom. The lock hides the move, and releasing it shows 15 +
    // 100 = 115.
    EXPECT_EQ(view.start(), 15);
    view.cycleLock = false;
    EXPECT_EQ(view.start(), 115);
}

TEST(ScopeView, AbsurdTimesStayInRange)
{
    eScopeCapture capture;
    capture.samples.assign(eScopeData::maxSamples, {0, eScopeSample::pack(UINT32_MAX, 0)});
    eScopeView view = viewOf(capture, 800);
    view.zoomBy(20);
    view.scrollTo(INT_MAX);
    view.moveBy(10);
    EXPECT_EQ(view.position(), 999'999'999);
    // Without a limit this would be about -4,000,000,000,000 pixels at a zoom of 4000, far beyond
    // an int.
    EXPECT_EQ(view.pixelAt(0), -30'000);
}
