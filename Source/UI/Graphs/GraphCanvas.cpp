#include "UI/Graphs/GraphCanvas.h"

#include "Platform/Clock.h"
#include "Platform/NativePixels.h"
#include "Platform/Process.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ranges>
#include <stdexcept>
#include <thread>

namespace
{
constexpr int leastSide = 4; // A strip copies its pixels in squares of four.
constexpr unsigned mostHelpers = 3;
// A picture that one thread draws in less is drawn by it alone: waking the helpers for it would cost more processor
// time than it saves in time. The live graph log draws such a picture at each refresh.
constexpr double mostSecondsAlone = 0.002;
// Curves that read fewer values than this in all are worked out by the thread that shows the picture alone.
constexpr size_t leastCostShared = 50'000;

// Threads that draw strips beside the one that shows the picture. That one draws strips too, and waits only for those
// that a helper has begun: a helper that is slow to wake takes no part.
class eStripHelpers
{
public:
    using eJob = std::function<void(int index, eCanvasStrip& strip)>;

    explicit eStripHelpers(unsigned count) : m_strips(count)
    {
        for (unsigned helper = 0; helper < count; ++helper)
            m_threads.emplace_back([this, helper](std::stop_token stop) {
                setThreadName("strips");
                serve(stop, m_strips[helper]);
            });
    }

    ~eStripHelpers()
    {
        for (std::jthread& thread : m_threads)
            thread.request_stop();
        m_wake.notify_all();
    }

    // Calls job(index, strip) for each index below `count`, and returns when all have returned. Returns how many
    // threads took part, this one among them.
    int run(int count, eCanvasStrip& own, const eJob& job)
    {
        {
            const std::scoped_lock lock{m_mutex};
            m_job = &job;
            m_count = count;
            m_next = 0;
            m_joined = 0;
            ++m_round;
        }
        m_wake.notify_all();
        for (int index; (index = m_next++) < count;)
            job(index, own);

        std::unique_lock lock{m_mutex};
        m_job = nullptr; // No helper joins in from now on.
        m_done.wait(lock, [&] { return m_busy == 0; });
        return 1 + m_joined;
    }

private:
    void serve(std::stop_token stop, eCanvasStrip& strip)
    {
        unsigned seen = 0;
        std::unique_lock lock{m_mutex};
        while (true)
        {
            m_wake.wait(lock, stop, [&] { return m_round != seen; });
            if (stop.stop_requested())
                return;
            seen = m_round;
            if (!m_job)
                continue;
            const eJob& job = *m_job;
            const int count = m_count;
            ++m_busy;
            ++m_joined;
            lock.unlock();
            for (int index; (index = m_next++) < count;)
                job(index, strip);
            lock.lock();
            if (--m_busy == 0)
                m_done.notify_all();
        }
    }

    std::vector<eCanvasStrip> m_strips;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::condition_variable_any m_done;
    const eJob* m_job = nullptr;
    int m_count = 0;
    std::atomic<int> m_next = 0;
    unsigned m_round = 0;
    int m_busy = 0;
    int m_joined = 0;                    // Helpers that took part in this round.
    std::vector<std::jthread> m_threads; // Last: they stop before what they use goes.
};

std::unique_ptr<eStripHelpers> makeStripHelpers()
{
    return std::make_unique<eStripHelpers>(eGraphCanvas::helperCount());
}

// On the GUI thread alone. While the starter runs, only it touches `helpers`; joining it hands them over.
struct eHelperStart
{
    std::unique_ptr<eStripHelpers> helpers;
    std::jthread starter; // Last: it ends before what it makes goes.
};

eHelperStart& theHelperStart()
{
    static eHelperStart start;
    return start;
}

eStripHelpers& theStripHelpers()
{
    eHelperStart& start = theHelperStart();
    if (start.starter.joinable())
        start.starter.join();
    // Started again after a stop.
    if (!start.helpers)
        start.helpers = makeStripHelpers();
    return *start.helpers;
}
}

// Starting threads takes a while, the longer the busier the machine: a thread of its own starts them while the
// window is built, so that the one that shows the first picture finds them there, or waits only for the rest.
void eGraphCanvas::startHelpers()
{
    eHelperStart& start = theHelperStart();
    if (start.starter.joinable() || start.helpers)
        return;
    start.starter = std::jthread{[&start] {
        setThreadName("strips start");
        start.helpers = makeStripHelpers();
    }};
}

unsigned eGraphCanvas::helperCount()
{
    return std::clamp(std::thread::hardware_concurrency(), 1U, mostHelpers + 1) - 1;
}

void eGraphCanvas::stopHelpers()
{
    eHelperStart& start = theHelperStart();
    if (start.starter.joinable())
        start.starter.join();
    start.helpers.reset();
}

void eGraphCanvas::reset(wxSize size, eRgb background)
{
    m_size = {std::max(size.x, leastSide), std::max(size.y, leastSide)};
    m_background = background;
    m_commandsByStrip.resize(((m_size.x - 1) >> m_stripShift) + 1);
    for (std::vector<eCommand>& commands : m_commandsByStrip)
        commands.clear();
    m_clips.clear();
    m_ink.clear();
    m_columns.clear();
    m_laterColumns.clear();
    m_images.clear();
    m_rowsCurrent = false;
    clearClip();
    graphLinesDrawn = graphRectsDrawn = 0;
}

void eGraphCanvas::setClip(const wxRect& rect)
{
    m_clip = rect.Intersect(wxRect{m_size});
    m_clipIndex = -1;
}

int eGraphCanvas::clipIndex()
{
    if (m_clipIndex < 0)
    {
        m_clipIndex = static_cast<int>(m_clips.size());
        m_clips.push_back(m_clip);
    }
    return m_clipIndex;
}

bool eGraphCanvas::record(const eCommand& command, int left, int right)
{
    left = std::max(left, m_clip.x);
    right = std::min(right, m_clip.GetRight());
    if (left > right || m_clip.IsEmpty())
        return false;
    const int clip = clipIndex();
    for (int strip = left >> m_stripShift; strip <= right >> m_stripShift; ++strip)
        m_commandsByStrip[strip].emplace_back(command).clip = clip;
    m_rowsCurrent = false;
    return true;
}

void eGraphCanvas::recordRect(eOperation operation, const wxRect& rect, eRgb colour, uint8_t alpha, uint16_t pattern)
{
    if (rect.width > 0 && rect.height > 0)
        record({operation, alpha, pattern, colour, 0, {rect.x, rect.y, rect.width, rect.height}}, rect.x,
               rect.GetRight());
}

void eGraphCanvas::drawSpan(int x, int y0, int y1, eRgb colour)
{
    record({eOperation::span, 0, 0, colour, 0, {x, y0, y1}}, x, x);
}

void eGraphCanvas::drawLine(wxPoint from, wxPoint to, eRgb colour)
{
    if (to.x < from.x)
        std::swap(from, to);
    drawLineToSpan(from, to, to.y, to.y, colour);
}

// A smooth line that is steeper than level shares its colour with the column right of it.
void eGraphCanvas::drawLineToSpan(wxPoint from, wxPoint to, int y0, int y1, eRgb colour)
{
    record({eOperation::lineToSpan, 0, 0, colour, 0, {from.x, from.y, to.x, to.y, y0, y1}}, std::min(from.x, to.x),
           std::max(from.x, to.x) + 1);
}

void eGraphCanvas::fillRect(const wxRect& rect, eRgb colour)
{
    recordRect(eOperation::fill, rect, colour);
}

void eGraphCanvas::shadeRect(const wxRect& rect, eRgb colour, uint8_t alpha)
{
    recordRect(eOperation::shade, rect, colour, alpha);
}

void eGraphCanvas::drawPatternedRect(const wxRect& rect, uint16_t pattern, eRgb colour)
{
    recordRect(eOperation::pattern, rect, colour, 0, pattern);
}

// A curve is one command for each strip that it crosses, rather than one for each column.
void eGraphCanvas::drawColumns(std::span<const eTraceColumn> columns, eRgb colour, bool dots)
{
    if (columns.empty() || m_clip.IsEmpty())
        return;
    const int offset = static_cast<int>(m_columns.size());
    m_columns.insert(m_columns.end(), columns.begin(), columns.end());
    if (!recordColumns(offset, static_cast<int>(columns.size()), colour, dots))
        m_columns.resize(offset);
}

void eGraphCanvas::drawColumnsLater(std::span<const int> xs, eColumnFill fill, size_t cost, eRgb colour, bool dots)
{
    if (xs.empty() || m_clip.IsEmpty())
        return;
    const int offset = static_cast<int>(m_columns.size());
    for (const int x : xs)
        m_columns.push_back({x, 0, 0, 0, 0});
    const int count = static_cast<int>(xs.size());
    if (recordColumns(offset, count, colour, dots))
        m_laterColumns.push_back({offset, count, std::move(fill), cost});
    else
        m_columns.resize(offset);
}

bool eGraphCanvas::recordColumns(int offset, int count, eRgb colour, bool dots)
{
    const std::span<const eTraceColumn> columns = std::span{m_columns}.subspan(offset, count);
    m_columnsOfStrip.assign(m_commandsByStrip.size(), {INT_MAX, 0});
    for (int i = 0; i < count; ++i)
    {
        const int x = columns[i].x;
        const int previous = i > 0 && !dots ? columns[i - 1].x : x;
        const int left = std::max(dots ? x - 1 : std::min(x, previous), m_clip.x);
        const int right = std::min(dots ? x + 1 : i > 0 ? std::max(x, previous) + 1 : x, m_clip.GetRight());
        for (int strip = left >> m_stripShift; left <= right && strip <= right >> m_stripShift; ++strip)
            m_columnsOfStrip[strip] = {std::min(m_columnsOfStrip[strip].first, i), i + 1};
    }

    bool drawn = false;
    for (int strip = 0; strip < std::ssize(m_columnsOfStrip); ++strip)
    {
        if (const auto [first, end] = m_columnsOfStrip[strip]; first < end)
        {
            const eCommand command{eOperation::columns, 0, dots, colour, clipIndex(), {offset, count, first, end}};
            m_commandsByStrip[strip].push_back(command);
            drawn = true;
        }
    }
    if (drawn)
        m_rowsCurrent = false;
    return drawn;
}

// The ink is copied: the font may let go of it before the picture is drawn.
void eGraphCanvas::drawInk(std::span<const eInkDot> ink, wxPoint at, eRgb colour)
{
    if (ink.empty())
        return;
    const auto [least, most] = std::ranges::minmax(ink | std::views::transform(&eInkDot::x));
    const bool leftToRight = std::ranges::is_sorted(ink, {}, &eInkDot::x);
    const eCommand command{
        eOperation::ink, 0, leftToRight,
        colour,          0, {static_cast<int>(m_ink.size()), static_cast<int>(ink.size()), at.x, at.y}};
    if (record(command, at.x + least, at.x + most))
        m_ink.insert(m_ink.end(), ink.begin(), ink.end());
}

void eGraphCanvas::drawImage(wxImage image, wxPoint at)
{
    if (!image.IsOk())
        return;
    if (!image.HasAlpha())
        image.InitAlpha();
    if (record({eOperation::image, 0, 0, {}, 0, {static_cast<int>(m_images.size()), 0, at.x, at.y}}, at.x,
               at.x + image.GetWidth() - 1))
        m_images.push_back(std::move(image));
}

void eGraphCanvas::run(const eCommand& command, eCanvasStrip& strip) const
{
    const std::array<int, 6>& v = command.values;
    const wxRect rect{v[0], v[1], v[2], v[3]};
    switch (command.operation)
    {
    case eOperation::span: return strip.drawSpan(v[0], v[1], v[2], command.colour);
    case eOperation::lineToSpan: return strip.drawLineToSpan({v[0], v[1]}, {v[2], v[3]}, v[4], v[5], command.colour);
    case eOperation::fill: return strip.fillRect(rect, command.colour);
    case eOperation::shade: return strip.shadeRect(rect, command.colour, command.alpha);
    case eOperation::pattern: return strip.drawPatternedRect(rect, command.pattern, command.colour);
    case eOperation::ink:
        return strip.drawInk(std::span{m_ink}.subspan(v[0], v[1]), {v[2], v[3]}, command.colour, command.pattern);
    case eOperation::columns:
        return strip.drawColumns(std::span{m_columns}.subspan(v[0], v[1]), v[2], v[3], command.colour, command.pattern);
    case eOperation::image: return strip.drawImage(m_images[v[0]], {v[2], v[3]});
    }
}

void eGraphCanvas::drawStrip(int index, eCanvasStrip& strip) const
{
    const int left = index << m_stripShift;
    strip.begin(left, std::min(stripWidth(), m_size.x - left), m_size.y);
    strip.fill(m_background);
    int clip = -1;
    for (const eCommand& command : m_commandsByStrip[index])
    {
        if (command.clip != clip)
            strip.setClip(m_clips[clip = command.clip]);
        run(command, strip);
    }
}

const uint32_t* eGraphCanvas::rows() const
{
    if (m_rowsCurrent)
        return m_picture.pixels();
    if (m_picture.width() != m_size.x || m_picture.height() != m_size.y)
        m_picture.resize(m_size.x, m_size.y);
    uint32_t* rows = m_picture.pixels();
    fillColumnsLater();
    // A strip only reads the commands, and writes only its own columns of the picture.
    const auto drawAndStore = [&](int index, eCanvasStrip& strip) {
        drawStrip(index, strip);
        strip.store(rows + (index << m_stripShift), m_picture.stride());
    };
    const int count = static_cast<int>(m_commandsByStrip.size());
    const uint64_t started = getPerfCounter();
    int threads = 1;
    if (m_drawAlone)
    {
        for (int index = 0; index < count; ++index)
            drawAndStore(index, m_strip);
    }
    else
    {
        threads = theStripHelpers().run(count, m_strip, drawAndStore);
    }
    // The threads that took part shared the work, so one alone would have taken about as long as all of them.
    m_drawAlone = getElapsedSeconds(started) * threads < mostSecondsAlone;
    m_rowsCurrent = true;
    return rows;
}

// Each fill writes only its own columns.
void eGraphCanvas::fillColumnsLater() const
{
    const int count = static_cast<int>(m_laterColumns.size());
    const auto fill = [&](int index, eCanvasStrip&) {
        const eLaterColumns& later = m_laterColumns[index];
        later.fill(std::span{m_columns}.subspan(later.offset, later.count));
    };
    size_t cost = 0;
    for (const eLaterColumns& later : m_laterColumns)
        cost += later.cost;
    if (count > 1 && cost >= leastCostShared)
        theStripHelpers().run(count, m_strip, fill);
    else
        for (int index = 0; index < count; ++index)
            fill(index, m_strip);
    m_laterColumns.clear();
}

eRgb eGraphCanvas::pixel(int x, int y) const
{
    if (x < 0 || x >= m_size.x || y < 0 || y >= m_size.y)
        throw std::out_of_range{"The pixel lies outside the picture."};
    return unpackPixel(rows()[static_cast<size_t>(y) * m_picture.stride() + x]);
}

// The toolkit takes the picture whole: handed a strip at a time, the display server falls far behind.
void eGraphCanvas::show(wxDC& dc)
{
    rows();
    m_picture.show(dc);
}
