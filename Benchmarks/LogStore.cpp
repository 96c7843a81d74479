// What a log costs: loading an hour of it against inflating it and checking its frames, holding it, and recording on
// when the live log is at its full length.
#include "Bench.h"
#include "Core/LogFiles/LogFile.h"
#include "Core/LogFiles/LogFileReader.h"
#include "Core/LogFiles/LogRecorder.h"
#include "Model/Log/FramePlan.h"
#include "Model/Log/LogPacketCheck.h"
#include "Model/Log/LogPackets.h"
#include "Support/ModelTest.h"
#include "Support/TestLog.h"

#include <cstring>
#include <malloc.h>
#include <random>
#include <zlib.h>

namespace
{
constexpr int framesPerMinute = 60 * framesPerSecond;
constexpr int framesPerHour = 60 * framesPerMinute;

size_t heapBytes()
{
    // The word struct is needed because the function of the same name hides the type. Blocks that
    // malloc maps on their own are counted in hblkhd and not in uordblks, so only the sum covers
    // large buffers as well.
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

void require(bool condition, const char* complaint)
{
    if (!condition)
        throw std::runtime_error(complaint);
}

// The shipped description's channels at their usual rates, and as many of them faster as fill the frames. A third are
// constant, a third drift and a third are noisy. The second profile is in use for ten seconds of every minute.
class eBusyLog
{
public:
    eBusyLog()
    {
        loadShippedDescription();
        eLogRequestBlock block = workingLogSettings();
        fillProfile(block, 0);
        fillProfile(block, 1);
        require(prepareLogRequestsToQARNO(block) && block.usage.bytesPerFrame > 990, "The frames are not full.");

        // The plans are read from the request as the prepare step left it, so they must come after
        // it. The minute of frames is built once here and replayed by record, which keeps the
        // making of samples out of the timings.
        const eFramePlan plans[] = {planOf(block.request, 0), planOf(block.request, 1)};
        for (int frame = 0; frame < framesPerMinute; ++frame)
        {
            const int profile = frame >= 50 * framesPerSecond;
            addFrame(block.request, plans[profile], profile, frame);
        }

        recorder.setAutosaveEnabled(false);
        recorder.beginSession({});
        recorder.addNameBuffer(theMemoryMap->getNameBufferData());
        recorder.addRequest(block.request);
    }

    void record(int frames)
    {
        // The position carries on between calls and wraps after a whole minute, which is a whole
        // number of seconds, so the frames' sequence numbers run on unbroken over the wrap.
        for (int i = 0; i < frames; ++i)
            recorder.addLivePacket(m_minute[m_recorded++ % framesPerMinute], true);
    }

    // Leaves the store empty.
    wxString save()
    {
        const wxString path = m_sandbox.tempPath("busy.vellixlog");
        wxString error;
        require(recorder.saveLog(path, error), "The log was not saved.");
        recorder.clear();
        return path;
    }

    void load(const wxString& path, int frames)
    {
        wxString error;
        // The end must match exactly: a load that added to a log already in the store, or stopped
        // early, would fail here instead of giving a wrong time.
        require(recorder.loadLog(path, false, error) && theLogStore->endTick() == frames * ticksPerFrame &&
                    m_sandbox.prompter.messages.empty(),
                "The log was not loaded whole.");
    }

    size_t sampleBytesPerMinute = 0;

private:
    static void fillProfile(eLogRequestBlock& block, int profile)
    {
        using enum eLogFrequency;
        constexpr eLogFrequency rates[] = {hz25, hz50, hz25, hz100, hz25, hz250, hz50, hz500};
        // The profiles start one id apart and step by three, so they speed up different channels.
        for (int n = 0, id = theLogMap->first16BitId + profile; id < theLogMap->baseMap.layout.endId; id += 3, ++n)
        {
            eLogFrequency& frequency = block.channelFrequencies[id][profile];
            // The rate is tried in place and put back if the block then breaks the limits. The
            // loop goes on after a refusal, since a later channel with a slower rate may still
            // fit.
            const eLogFrequency before = std::exchange(frequency, std::min(frequency, rates[n % std::size(rates)]));
            if (!checkLogRequestLimits(block))
                frequency = before;
        }
    }

    static eFramePlan planOf(const eLogRequest& request, int profile)
    {
        return {*eLogProfile::read(request.profile(profile)), theLogMap->layout(), makeIdentityRemap()};
    }

    void addFrame(const eLogRequest& request, const eFramePlan& plan, int profile, int frame)
    {
        const int sequence = frame % framesPerSecond;
        eBytes bytes(plan.slowSection(sequence).end);
        for (const eFramePlan::eSection* section : {&plan.fastSection(), &plan.slowSection(sequence)})
        {
            for (const eChannelStep& step : section->steps)
            {
                // Kind 0 is constant, 1 drifts and 2 drifts with noise on top. A target of 300
                // gives 100 % 3 = 1, so at frame 90 its value is 2100 + 30 = 2130.
                const int kind = step.target / 3 % 3;
                for (int sample = 0; sample < step.sampleCount; ++sample)
                {
                    const auto value = step.target * 7 + (kind > 0 ? frame / 3 : 0) + (kind > 1 ? m_noise() % 32 : 0);
                    // A one-byte sample takes an eighth of the value, cut to eight bits: 2130
                    // gives 266, stored as 10. A wider sample takes the value in its last two
                    // bytes, so a four-byte one leaves its first two untouched.
                    uint8_t* at = &bytes[section->offsets[step.firstOffset + sample]];
                    if (step.spaceClass == channelClass::bits8)
                        *at = static_cast<uint8_t>(value / 8);
                    else
                        storeU16(at + sampleSizeOfClass(step.spaceClass) - 2, static_cast<uint16_t>(value));
                }
            }
        }
        const eByteSpan samples = eByteSpan{bytes}.subspan(dataFrame::headerSize);
        sampleBytesPerMinute += samples.size();
        m_minute.push_back(makeDataFrame(request, sequence | profile << 5, samples));
    }

    eSandbox m_sandbox;
    eModelObjects m_modelObjects;
    std::minstd_rand m_noise;
    std::vector<eBytes> m_minute;
    int m_recorded = 0;

public:
    // Declared after the model objects, so it is constructed once they exist and destroyed before
    // they are.
    eLogRecorder recorder;
};

// The floor of a load: inflating the file, walking its packets by their sizes and checking the checksum of every frame.
void inflateAndCheck(const wxString& path, int frames)
{
    constexpr unsigned chunkSize = 256 * 1024;
    // Room for one full read behind the unfinished packet that the last read left at the front.
    // That remainder must therefore stay within one chunk.
    eBytes window(2 * chunkSize);
    const gzFile file = gzopen(path.utf8_str(), "rb");
    gzbuffer(file, chunkSize / 4);
    size_t filled = 0;
    size_t at = eLogFileHeader{}.size();
    int checked = 0;
    for (int read = 0; (read = gzread(file, window.data() + filled, chunkSize)) > 0 || at < filled;)
    {
        filled += static_cast<size_t>(std::max(read, 0));
        while (at + logPacket::alignment <= filled)
        {
            const eByteSpan start = eByteSpan{window}.subspan(at, filled - at);
            const std::optional<size_t> size = getStoredLogPacketSize(start);
            // A packet cut off by the end of the window waits here: its bytes are moved to the
            // front and the next read completes it.
            if (!size || start.size() < *size)
                break;
            if (start[0] == logPacket::dataFrame)
            {
                require(hasValidCrc(start.first(*size)), "A frame is damaged.");
                ++checked;
            }
            at += *size;
        }
        // The end of the file and a read error both finish the loop; the count of frames below
        // tells a file that broke off from a whole one.
        if (read <= 0)
            break;
        std::memmove(window.data(), window.data() + at, filled - at);
        filled -= at;
        at = 0;
    }
    gzclose(file);
    require(checked == frames, "The frames were not all checked.");
}

const eBenchmark load{"log-load", 1.2, [] {
                          eBusyLog log;
                          log.record(framesPerHour);
                          const wxString path = log.save();
                          const eBestPair best = bestSecondsInTurn([&] { log.load(path, framesPerHour); },
                                                                   [&] { inflateAndCheck(path, framesPerHour); }, 7);
                          if (std::getenv("VELLIX_BENCH_VERBOSE"))
                              std::fprintf(stderr, "ours %.3f s, yardstick %.3f s, reader %.3f s\n", best.ours,
                                           best.yardstick, bestSeconds([&] {
                                               eLogFileReader reader{path};
                                               reader.readHeader();
                                               while (!reader.nextPacket().empty())
                                               {
                                               }
                                           }));
                          return best.ratio();
                      }};

const eBenchmark memory{"log-memory", 1.3, [] {
                            eBusyLog log;
                            log.record(framesPerHour);
                            const wxString path = log.save();
                            // The store is empty at this point, while the minute of prepared
                            // frames is in both readings and cancels out. A result of 1.0 would
                            // mean that the store holds an hour in just the bytes that its samples
                            // take in the frames.
                            const size_t before = heapBytes();
                            log.load(path, framesPerHour);
                            return static_cast<double>(heapBytes() - before) / (60 * log.sampleBytesPerMinute);
                        }};

// Without the autosave, whose compression would hide the difference.
double measureLiveTrim()
{
    constexpr int fullLength = eLogStore::liveSeconds * framesPerSecond;
    eBusyLog log;
    const auto recordFiveMinutes = [&] { log.record(5 * framesPerMinute); };
    double empty = std::numeric_limits<double>::infinity();
    for (int run = 0; run < 5; ++run)
    {
        // One run per timing, with a clear after it: a second run would no longer start from an
        // empty store.
        empty = std::min(empty, bestSeconds(recordFiveMinutes, 1));
        log.recorder.clear();
    }

    // A slow channel gives a page back only once in about an hour.
    log.record(fullLength + framesPerHour);
    // The log is past its full length by now, so further recording has to drop old samples as it
    // adds new ones. Memory may grow by less than one percent from here: 400 MB must stay under
    // 404 MB.
    const size_t settled = heapBytes();
    const double full = bestSeconds(recordFiveMinutes);
    log.record(framesPerHour);
    require(heapBytes() < settled * 1.01, "The memory is still growing.");

    // More than the full length was recorded, yet the saved log must load as exactly that length,
    // which proves that the old end was really trimmed.
    log.load(log.save(), fullLength);
    return full / empty;
}

const eBenchmark liveTrim{"live-trim", 2.0, measureLiveTrim};
}
