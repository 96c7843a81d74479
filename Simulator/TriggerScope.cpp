/*
 * Generates the samples of an engine's crank, camshafts and events as a client would capture them.
 * start freezes the engine values, builds the buffer's header and lays out one 720-degree cycle as
 * marks sorted by angle. Each read of the status record then runs advance, which turns the next
 * marks into timed samples in a ring behind the header; without such reads the capture stands
 * still. The client reads header and ring from the scope buffer.
 */
#include "Simulator/TriggerScope.h"

#include "Common/Numbers.h"

#include <numbers>

namespace
{
constexpr double cycleDegrees = 720;
constexpr int teeth = 60;
constexpr int missingTeeth = 2;
constexpr double toothDegrees = 360.0 / teeth;
constexpr double camToothDegrees = 24;

constexpr uint8_t firingOrder[] = {1, 3, 4, 2};
constexpr int cylinders = std::size(firingOrder);
constexpr double firstTdc = 114;
constexpr double injectionEndBeforeTdc = 380;
constexpr double dwellMs = 2.5;
constexpr double knockWindowAfterTdc[] = {10, 60};

// The crank is this much slower at each top dead centre, and faster in between.
constexpr double speedRipple = 0.03;
// Keeps ticksAt from dividing by zero when the engine stands still: 200 rpm is 1.2 degrees per
// millisecond.
constexpr double slowestRpm = 200;

constexpr double captureStart = 450;
constexpr size_t singleSamplesPerStatus = 8;
constexpr size_t streamSamplesPerStatus = 128;

// The result points into the description, which must therefore outlive the scope. Without the
// channel it is null, and tick leaves the default of that value, such as 3000 rpm, in place.
const eUnitDescription::eChannel* findChannel(const eUnitDescription& description, const char* name)
{
    const auto channel = description.channels.find(name);
    return channel != description.channels.end() ? &channel->second : nullptr;
}
}

eTriggerScope::eTriggerScope(const eUnitDescription& description, std::function<eIdentityBlock()> identity)
    : m_identity{std::move(identity)}, m_rpm{findChannel(description, "engine/rpm"), 3000},
      m_ignitionAngle{findChannel(description, "ignition/angle"), 20},
      m_injectionMs{findChannel(description, "fuel/rail1/injPulseWidthAvg"), 4}
{
}

void eTriggerScope::tick(eChannelValues& values)
{
    for (eMeasured* measured : {&m_rpm, &m_ignitionAngle, &m_injectionMs})
        if (const auto* channel = measured->channel)
            measured->value = values[channel->id] / channel->rawPerUnit + channel->offset;
}

std::optional<bool> eTriggerScope::applyItem(eItem item, eByteReader& payload)
{
    if (item == eItem::startScope)
        start(payload.u8() == 0 ? eScopeMode::Single : eScopeMode::Stream);
    else if (item == eItem::endScope)
        m_running = false;
    else
        return std::nullopt;
    return true;
}

bool eTriggerScope::readBuffer(uint8_t buffer, size_t offset, eMutableByteSpan bytes)
{
    if (buffer == deviceBuffer::records && offset == scopeBuffer::statusRecord)
        return copyRange(advance(), 0, bytes);
    return buffer == deviceBuffer::scope && copyRange(m_buffer, offset, bytes);
}

void eTriggerScope::start(eScopeMode mode)
{
    m_mode = mode;
    m_running = true;
    m_recorded = 0;
    m_buffer = makeHeader();
    m_buffer.resize(scopeHeader::size + scopeBuffer::ringSamples * eScopeSample::size);
    // 3000 rpm gives 18 degrees per millisecond. The marks and ticksAt below convert with this, so
    // it has to be set first.
    m_degreesPerMs = std::max(m_rpm.value, slowestRpm) * 360 / 60'000;

    m_marks.clear();
    markTeeth();
    for (int place = 0; place < cylinders; ++place)
    {
        const double tdc = firstTdc + place * cycleDegrees / cylinders;
        const double spark = tdc - m_ignitionAngle.value;
        const double injectionEnd = tdc - injectionEndBeforeTdc;
        // At 18 degrees per millisecond, 4 ms take 72 degrees; the limit of 714 keeps the start
        // from lapping the end.
        const double injection = std::min(m_injectionMs.value * m_degreesPerMs, cycleDegrees - toothDegrees);
        markEvent(eScopeEventKind::TopDeadCentre, place, tdc, tdc);
        markEvent(eScopeEventKind::Injection, place, injectionEnd - injection, injectionEnd);
        markEvent(eScopeEventKind::Ignition, place, spark - dwellMs * m_degreesPerMs, spark);
        markEvent(eScopeEventKind::Knock, place, tdc + knockWindowAfterTdc[0], tdc + knockWindowAfterTdc[1]);
    }
    // A stable sort keeps a tooth before an event at the same angle, as with tooth 19 and the
    // first dead centre at 114, so the event is timed from that tooth.
    std::ranges::stable_sort(m_marks, {}, &eMark::angle);

    m_nextMark = std::ranges::lower_bound(m_marks, captureStart, {}, &eMark::angle) - m_marks.begin();
    m_lastToothTicks = ticksAt(captureStart - toothDegrees);
}

eBytes eTriggerScope::makeHeader() const
{
    const eIdentityBlock identity = m_identity();
    eFrameBytes version;
    std::copy_n(&identity[identityLayout::version], version.size(), version.begin());

    eBytes header(scopeHeader::size);
    storeU32(header.data(), scopeHeader::magic);
    header[scopeHeader::formatVersion] = scopeHeader::currentFormat;
    storeU16(&header[scopeHeader::firmwareVersion], eVersionFrame::decode(version).firmwareVersion);
    storeU16(&header[scopeHeader::minimumClientVersion], 900);
    header[scopeHeader::identity] = identity[identityLayout::revision];
    header[scopeHeader::identity + 3] = identity[identityLayout::serialHead];
    std::copy_n(&identity[identityLayout::serialTail], 4, &header[scopeHeader::identity + 4]);

    header[scopeHeader::outputsPerBank] = cylinders;
    header[scopeHeader::teeth] = teeth;
    for (int place = 0; place < cylinders; ++place)
    {
        const uint8_t cylinder = firingOrder[place];
        header[scopeHeader::cylinderNumbers + place] = cylinder;
        header[scopeHeader::knockNumbers + place] = cylinder <= cylinders / 2 ? 1 : 2;
        storeU16(&header[scopeHeader::injectionMasks + 2 * place], 1 << (cylinder - 1));
        storeU16(&header[scopeHeader::ignitionMasks + 2 * place], 1 << (cylinder - 1));
    }
    for (size_t signal = 0; signal <= camTeeth.size(); ++signal)
        header[scopeHeader::rowTable + 2 * signal] = signal + 1;
    return header;
}

void eTriggerScope::markTeeth()
{
    // The numbers run over both turns and count the missing teeth, so 58, 59, 118 and 119 give no
    // mark; 0 and 60, after the gaps, get marker1Flag.
    for (uint32_t tooth = 0; tooth < 2 * teeth; ++tooth)
    {
        const uint32_t afterGap = tooth % teeth == 0 ? eScopeSample::marker1Flag : 0;
        if (tooth % teeth < teeth - missingTeeth)
            m_marks.push_back({tooth * toothDegrees, toothDegrees / 2, eScopeSample::marker2Flag | afterGap, tooth});
    }
    for (uint32_t cam = 0; cam < camTeeth.size(); ++cam)
        for (uint32_t tooth = 0; tooth < camTeeth[cam].size(); ++tooth)
            m_marks.push_back({camTeeth[cam][tooth], camToothDegrees, (cam + 1) << eScopeSample::signalShift, tooth});
}

// Each end was scheduled at the tooth before it.
void eTriggerScope::markEvent(eScopeEventKind kind, int index, double from, double to)
{
    const uint32_t flags = static_cast<uint32_t>(kind) << eScopeSample::eventKindShift | index;
    for (const auto& [unwrapped, phase] : {std::pair{from, 0u}, {to, eScopeSample::phaseFlag}})
    {
        // fmod keeps the sign, so two cycles are added first: the first injection ends at 114 -
        // 380 = -266, which becomes 1174 and then 454.
        const double angle = std::fmod(unwrapped + 2 * cycleDegrees, cycleDegrees);
        m_marks.push_back({angle, std::fmod(angle, toothDegrees), eScopeSample::eventFlag, flags | phase});
    }
}

// Adds to the angle a lag that swings once per 180 degrees and rises fastest at each dead centre,
// where a degree takes 1.03 times its mean time. Halfway between it takes 0.97, so time always
// moves forward.
double eTriggerScope::ticksAt(double angle) const
{
    constexpr double radiansPerDegree = std::numbers::pi / 180 * cylinders / 2;
    const double lag = speedRipple / radiansPerDegree * std::sin((angle - firstTdc) * radiansPerDegree);
    return std::round((angle + lag) / m_degreesPerMs * eScopeSample::ticksPerMs);
}

void eTriggerScope::recordSample()
{
    const eMark& mark = m_marks[m_nextMark % m_marks.size()];
    // m_nextMark divided by the number of marks is the count of full cycles, each worth 720
    // degrees; with 159 marks, number 159 is the first mark again, 720 degrees later.
    const double angle = mark.angle + m_nextMark++ / m_marks.size() * cycleDegrees;
    const double now = ticksAt(angle);
    const eScopeSample sample{eScopeSample::pack(saturate<uint32_t>(now - ticksAt(angle - mark.width)), mark.flags0),
                              eScopeSample::pack(saturate<uint32_t>(now - m_lastToothTicks), mark.flags1)};
    // Updated after the sample is packed, so a tooth carries the time since the tooth before and
    // not 0.
    if (sample.isPrimaryEdge())
        m_lastToothTicks = now;

    uint8_t* slot = &m_buffer[scopeHeader::size + m_recorded++ % scopeBuffer::ringSamples * eScopeSample::size];
    storeU32(slot, sample.word0);
    storeU32(slot + sizeof sample.word0, sample.word1);
}

// Records some more, and returns the status record.
eFrameBytes eTriggerScope::advance()
{
    const bool single = m_mode == eScopeMode::Single;
    for (size_t count = single ? singleSamplesPerStatus : streamSamplesPerStatus; m_running && count > 0; --count)
    {
        recordSample();
        // A single capture stops when the ring is full; a stream goes on over the oldest samples
        // until it is ended.
        m_running = !single || m_recorded < scopeBuffer::ringSamples;
    }

    eFrameBytes status{};
    status[scopeBuffer::statusRunning] = m_running;
    // A full single capture reports its whole count, where the modulo would give 0.
    storeU16(&status[scopeBuffer::statusPosition], single ? m_recorded : m_recorded % scopeBuffer::ringSamples);
    return status;
}
