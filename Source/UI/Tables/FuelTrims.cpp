/*
 * Holds a square block of trims read from the device, shows it as a table and multiplies it into a
 * map. A read in the background goes from startRead to collectRead, which takes the result over
 * only when m_changes has not moved since the start; a foreground read or a clearing moves it. For
 * the transfer, eLtftGrid asks an eLtftAxis in each direction which trims a cell gets and averages
 * them. The changed cells and the zeroed trims then leave in one packet.
 */
#include "UI/Tables/FuelTrims.h"

#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Core/BackgroundExchanges.h"
#include "Core/CommThread.h"
#include "Core/Transport.h"
#include "Model/DeviceLink.h"
#include "Model/Image/Upload.h"
#include "Model/ModelEvents.h"
#include "Model/Undo/UndoHistory.h"
#include "Platform/Process.h"
#include "Protocol/PacketBuilder.h"

#include <algorithm>

namespace
{
constexpr int lastTrim = eFuelTrims::size - 1;
constexpr int trimDecimals = 7;

// Breakpoint k of the trims, among `count` bins.
template <typename BinAt>
double spreadBreakpoint(int k, int count, BinAt binAt)
{
    // With 8 bins, breakpoint 1 lies at 7 * 1 / 15 = 0.47, so it takes the value 0.47 of the way
    // from bin 0 to bin 1. The last breakpoint falls on the last bin, which is read alone, as
    // there is none after it to interpolate with.
    const double position = (count - 1) * std::clamp(k, 0, lastTrim) / double{lastTrim};
    const int below = static_cast<int>(position);
    return below + 1 >= count ? binAt(below) : std::lerp<double>(binAt(below), binAt(below + 1), position - below);
}

// One axis of the table as the trims see it.
class eLtftAxis
{
public:
    explicit eLtftAxis(const eMapTableAxis& axis) : m_axis{axis}
    {
        for (int k = 0; k < eFuelTrims::size; ++k)
            m_breakpoints[k] = roundTo(spreadBreakpoint(k, axis.bins(), [&](int i) { return axis.getRawBin(i); }));
    }

    // The places among the trims whose mean a bin gets. A coarser table averages its share of them, and a finer one
    // lies between two.
    std::vector<double> samplesOf(int bin) const
    {
        const int count = m_axis.bins();
        // With as many bins as trims the breakpoints are the bins themselves, so each bin has its
        // own trim.
        if (count == eFuelTrims::size)
            return {static_cast<double>(bin)};
        const double position = positionOf(m_axis.getRawBin(bin));
        if (count > eFuelTrims::size)
            return {position};

        const int centre = std::clamp(saturate<int>(position), 0, lastTrim);
        // Wide enough that the windows of neighbouring bins leave no trim out where the bins are
        // evenly spread: 2 bins give a half width of 14 / 2 = 7, so the first averages trims 0 to
        // 7 and the last 8 to 15. The division needs two bins or more, which transferLtftToVe
        // checks before it builds the grid.
        const int halfWidth = static_cast<int>(std::ceil((eFuelTrims::size - count) / (2.0 * (count - 1))));
        std::vector<double> window;
        for (int k = std::max(centre - halfWidth, 0); k <= std::min(centre + halfWidth, lastTrim); ++k)
            window.push_back(k);
        return window;
    }

private:
    double positionOf(int32_t rawBin) const
    {
        int above = 1;
        // Finds the interval that holds the bin, and stops at the last one so that both indexes
        // stay valid. With breakpoints 0, 100 and 200, a raw bin of 150 ends with above at 2 and
        // gets the place 1 + 50 / 100 = 1.5.
        while (above < lastTrim && rawBin >= m_breakpoints[above])
            ++above;
        const int span = m_breakpoints[above] - m_breakpoints[above - 1];
        // Rounding or equal bins can make two breakpoints coincide; the upper place is taken then,
        // instead of dividing by zero.
        return span == 0 ? above : above - 1 + static_cast<double>(rawBin - m_breakpoints[above - 1]) / span;
    }

    eMapTableAxis m_axis;
    std::array<int, eFuelTrims::size> m_breakpoints{};
};

// The trims laid over the cells of a table.
class eLtftGrid
{
public:
    explicit eLtftGrid(const eMapTable& target) : m_x{target.xAxis()}, m_y{target.yAxis()} {}

    double trimPercent(int column, int row) const
    {
        const std::vector<double> xs = m_x.samplesOf(column);
        const std::vector<double> ys = m_y.samplesOf(row);
        double sum = 0;
        for (const double y : ys)
            for (const double x : xs)
                sum += interpolate(x, y);
        // The mean is still raw: 25,000,000 becomes 2.5 percent.
        return sum / static_cast<double>(xs.size() * ys.size()) / eFuelTrims::rawPerPercent;
    }

private:
    static double interpolate(double x, double y)
    {
        // At the last place, column + 1 and row + 1 lie beyond the block. getRawTrim clamps them
        // to the edge, so no check is needed here.
        const int column = saturate<int16_t>(x);
        const int row = saturate<int16_t>(y);
        const auto inRow = [&](int j) {
            return std::lerp<double>(theFuelTrims->getRawTrim(column, j), theFuelTrims->getRawTrim(column + 1, j),
                                     x - column);
        };
        return std::round(std::lerp(inRow(row), inRow(row + 1), y - row));
    }

    eLtftAxis m_x;
    eLtftAxis m_y;
};
} // namespace

namespace
{
bool readTrims(eMutableByteSpan destination)
{
    const eAdapterLock lock;
    return theTransport->requestBuffer(deviceBuffer::diagnostics, destination);
}

const wxString progressTitle = "Long term fuel trim table";
}

eFuelTrims::~eFuelTrims()
{
    // Destroying a joinable std::thread would end the program, so it is handed on. The pointer to
    // the flag shares ownership of the whole eRead, which keeps the flag valid for as long as the
    // pointer is held.
    if (m_reader.joinable())
        detachExchange(std::move(m_reader), std::shared_ptr<const std::atomic<bool>>{m_read, &m_read->ended});
}

bool eFuelTrims::readLtftData()
{
    eBlock received{};
    if (!awaitBehindProgress(progressTitle, "Reading the fuel trims from the device...",
                             [&] { return readTrims(received); }))
        return false;
    // Replaced only after success. The raised count makes collectRead drop a background read that
    // started earlier.
    m_block = received;
    ++m_changes;
    return true;
}

bool eFuelTrims::clearLtftData()
{
    ePacketBuilder builder;
    return sendClearing(builder);
}

bool eFuelTrims::sendClearing(ePacketBuilder& builder)
{
    // queueLtftClear zeroes m_block before anything is sent, so the values are copied first.
    const eBlock held = m_block;
    queueLtftClear(builder);
    if (sendBehindProgress(progressTitle, "Sending to the device...", builder))
        return true;
    // A unit that did not answer ends the connection, and the trims are read again at the next.
    if (isAwaitingExchange())
    {
        m_block = held;
        ++m_changes;
    }
    return false;
}

void eFuelTrims::startRead()
{
    // The reader stays joinable after its thread has ended, until collectRead joins it. No new
    // read starts before the last result has been collected.
    if (m_reader.joinable() || theCommThread->isExchangeUnderWay() || !deviceLink().isConnected())
        return;
    m_changesAtRead = m_changes;
    m_read = std::make_shared<eRead>();
    // The thread holds its own share of what it writes, so the trims may go before it ends.
    m_reader = std::thread{[read = m_read] {
        setThreadName("trims read");
        read->succeeded = readTrims(read->block);
        // Must stay the last write: the atomic store publishes the block and the result to
        // collectRead, which looks at them only once it has seen the flag.
        read->ended = true;
    }};
}

bool eFuelTrims::collectRead()
{
    if (!m_reader.joinable() || !m_read->ended)
        return false;
    m_reader.join();
    const std::shared_ptr<eRead> read = std::exchange(m_read, nullptr);
    // The thread and the shared state are already released here, so even a dropped result leaves
    // the way free for the next startRead.
    if (!read->succeeded || m_changes != m_changesAtRead)
        return false;
    m_block = read->block;
    return true;
}

void eFuelTrims::queueLtftClear(ePacketBuilder& builder)
{
    m_block = {};
    ++m_changes;
    builder.beginItem(eItem::writeBuffer);
    builder.appendU16(0);
    // The block was zeroed above, so this appends 16 * 16 * 4 = 1024 zero bytes.
    builder.appendBytes(m_block);
    builder.endItem();
}

int32_t eFuelTrims::getRawTrim(int column, int row) const
{
    // Rows follow one another: column 3 of row 2 is entry 2 * 16 + 3 = 35, which starts at byte
    // 140.
    const int entry = std::clamp(row, 0, lastTrim) * size + std::clamp(column, 0, lastTrim);
    return static_cast<int32_t>(loadU32(&m_block[entry * sizeof(int32_t)]));
}

eLtftTableConfig::eLtftTableConfig()
{
    formatOverride = trimDecimals;
    fixedDivisor = 100;
}

int eLtftTableConfig::getColumns() const
{
    return eTableConfig::getColumns() > 0 ? eFuelTrims::size : 0;
}

float eLtftTableConfig::getCell(int column, int row) const
{
    return static_cast<float>(theFuelTrims->getRawTrim(column, row) / eFuelTrims::rawPerPercent);
}

float eLtftTableConfig::getBin(eAxis axis, int i) const
{
    // A count of 0 would give the last breakpoint the position -1, and so a negative bin index.
    const int count = std::max(table().axis(axis).bins(), 1);
    return static_cast<float>(spreadBreakpoint(i, count, [&](int bin) { return eTableConfig::getBin(axis, bin); }));
}

eNumberFormat eLtftTableConfig::getNumberFormat() const
{
    return {true, trimDecimals, 3};
}

bool requireConnection()
{
    if (!deviceLink().isConnected())
        showMessageBox("Not connected to device.");
    return deviceLink().isConnected();
}

bool transferLtftToVe(eMapTable& target)
{
    if (!requireConnection())
        return false;
    if (!target.isIntact() || std::min(target.width(), target.height()) < 2)
    {
        showErrorBox("The trims can only be transferred to a table with at least two bins on each axis.");
        return false;
    }

    // A step of its own: the device forgets the trims, and undoing an earlier step must not silently take the cells
    // back.
    theUndoHistory->push("Transfer ALL to VE");
    const eLtftGrid trims{target};
    // A trim of 5 percent turns a cell of 80 into 80 * 1.05 = 84.
    for (int row = 0; row < target.height(); ++row)
        for (int column = 0; column < target.width(); ++column)
            target.setCellValue(column, row,
                                target.getCellValue(column, row) * (1 + trims.trimPercent(column, row) / 100));

    // One packet, so that the engine never runs on the new cells and the old trims together.
    ePacketBuilder builder;
    // The table goes into the builder first; sendClearing appends the zeroed trims to the same
    // packet and sends it.
    prepareWholeTable(builder, target);
    const bool sent = theFuelTrims->sendClearing(builder);
    // Emitted whether or not the sending succeeded, since the cells in memory have changed either
    // way.
    theModelEvents->dataChanged.emit();
    return sent;
}
