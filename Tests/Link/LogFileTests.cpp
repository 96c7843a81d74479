/*
 * Feeds an eLogRecorder with made-up frames, saves them, and loads the files back to compare what
 * theLogStore then holds. The fixture's start sets the request that record fills, so it must come
 * first. Frames are numbered on through a whole test, so a sample tells which frame it came from.
 * A plain load replaces the live log in the store, so live values are read before it. Damage is
 * made by inflating a saved file, changing some bytes and writing them out again, as the loader
 * takes both compressed and plain files. Times are in ticks, 20 to a frame and 25 frames to a
 * second.
 */
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Core/LogFiles/LogFileReader.h"
#include "Core/LogFiles/LogRecorder.h"
#include "Model/Description/DescriptionLoader.h"
#include "Model/Log/FramePlan.h"
#include "Model/Log/LogPacketCheck.h"
#include "Model/Log/LogPackets.h"
#include "Platform/Folders.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"
#include "Support/TestLog.h"

#include <wx/dir.h>

#include <csignal>
#include <random>
#include <zlib.h>

using enum eLogFrequency;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

namespace
{
class LogFiles : public eModelTest
{
protected:
    // Logs these 16-bit channels, which must be in the order of their ids, at 25 Hz.
    void start(const std::vector<wxString>& names = {"engine/rpm"})
    {
        std::vector<std::pair<uint16_t, eLogFrequency>> channels;
        for (const wxString& name : names)
            channels.emplace_back(channelNamed(name), hz25);
        // Each start replaces the request and the channel count but leaves m_frame alone, so
        // frames recorded after a second start go on from the last number.
        m_channelCount = static_cast<int>(names.size());
        m_request = makeLogRequest(channels);
        recorder.addNameBuffer(theMemoryMap->getNameBufferData());
        recorder.addRequest(m_request);
    }

    // Channel n holds 1000 n + the number of the frame.
    void record(int frames)
    {
        for (int i = 0; i < frames; ++i, ++m_frame)
        {
            eBytes samples;
            // The cast keeps the low 16 bits: channel 66 at frame 0 would be 66000 and is stored
            // as 464. Channel 0 holds the bare frame number.
            for (int n = 0; n < m_channelCount; ++n)
                eByteWriter{samples}.u16(static_cast<uint16_t>(1000 * n + m_frame));
            // The sequence number is the frame's place in its second, 0 to 24: frame 27 has 2.
            recorder.addLivePacket(makeDataFrame(m_request, m_frame % 25, samples), true);
        }
    }

    // A failed save is reported but does not stop the test, since the ASSERT macros need a void
    // function. The path comes back either way, and with the default name each save overwrites the
    // one before.
    wxString save(const wxString& name = "saved.vellixlog")
    {
        EXPECT_TRUE(recorder.saveLog(tempPath(name), error)) << error;
        return tempPath(name);
    }

    bool load(const wxString& path, bool append = false) { return recorder.loadLog(path, append, error); }
    const eLogRequest& request() const { return m_request; }

    // Gives the file's uncompressed bytes: the header, then the packets until the reader returns
    // an empty one. The file needs a valid header, since the optional is dereferenced directly.
    static eBytes inflated(const wxString& path)
    {
        eLogFileReader reader{path};
        eBytes bytes;
        eByteWriter out{bytes};
        out.bytes(*reader.readHeader());
        for (eByteSpan packet = reader.nextPacket(); !packet.empty(); packet = reader.nextPacket())
            out.bytes(packet);
        return bytes;
    }

    static wxArrayString autosaveFiles()
    {
        wxArrayString files;
        wxDir::GetAllFiles(userPath("LogAutosave"), &files);
        // wxDir promises no order. Sorted by name, the autosaves stand in the order of their
        // sessions, which the test that loads files[1] relies on.
        files.Sort();
        return files;
    }

    static std::vector<int32_t> samplesOf(const wxString& name) { return loggedSamples(channelNamed(name)); }

    eLogRecorder recorder;
    wxString error;

private:
    eLogRequest m_request;
    int m_channelCount = 0;
    int m_frame = 0;
};
}

TEST_F(LogFiles, ARecordingIsSavedAsGzipAndLoadsWithItsRequestsAndBookmarks)
{
    recorder.beginSession({903, {1, 0, 0, 2, 3, 4, 5, 6}});
    start();
    record(2);
    // The second request adds a channel in mid-recording, so sensors/map starts at frame 2 with
    // 1000 + 2.
    start({"engine/rpm", "sensors/map"});
    record(2);
    const std::vector<eLogBookmark> bookmarks{{25, 90, L"Kurve ü"}, {80, 80, "End"}};
    for (const eLogBookmark& bookmark : bookmarks)
        recorder.addBookmarkPacket(bookmark);
    const wxString path = save();
    // Asks the gzip tool itself, which shows that the file is ordinary gzip and not merely
    // readable by the code that wrote it.
    EXPECT_EQ(std::system(("gzip -t < " + path).utf8_str()), 0);

    const eLogFileHeader header = readLogFileHeader(path).value();
    // 903 is 0x0387, seen twice in bytes 12 to 15; the eight bytes given to beginSession stand at
    // 20 to 27.
    EXPECT_EQ(eBytes(header.begin(), header.begin() + 28),
              hexBytes("EF 71 61 6C 02 03 00 00  00 00 00 04  03 87 03 87  00 00 00 00  01 00 00 02 03 04 05 06"));

    // The second pass also shows that a load replaces the last one: otherwise samples and
    // bookmarks would be there twice.
    for (const wxString& file : {path, writeFile("plain.vellixlog", inflated(path))})
    {
        ASSERT_TRUE(load(file));
        EXPECT_THAT(samplesOf("engine/rpm"), ElementsAre(0, 1, 2, 3));
        EXPECT_THAT(samplesOf("sensors/map"), ElementsAre(1002, 1003));
        EXPECT_EQ(theLogStore->bookmarks(), bookmarks);
    }
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(LogFiles, AnAppendedFileStartsAtTenMinutesAndLiveDataWaitsForAClear)
{
    start();
    record(3);
    const wxString path = save();
    // The second copy starts at 600 s, tick 300000, and its three frames of 20 ticks end at
    // 300060. Frame 3, recorded while files are loaded, must change neither the end nor the
    // samples.
    ASSERT_TRUE(load(path) && load(path, true));
    record(1);
    EXPECT_EQ(theLogStore->endTick(), 300060);
    EXPECT_THAT(samplesOf("engine/rpm"), ElementsAre(0, 1, 2, 0, 1, 2));
    EXPECT_FALSE(recorder.saveLog(tempPath("both.vellixlog"), error));

    // After the clear live data counts again. The next frame is number 4, as 3 was spent above,
    // and the request from start must have survived for the file to hold it.
    recorder.clear();
    record(1);
    ASSERT_TRUE(load(save()));
    EXPECT_THAT(samplesOf("engine/rpm"), ElementsAre(4));
}

TEST_F(LogFiles, ALoadedFileIsSavedOverItselfWithItsNewBookmarksOnce)
{
    start();
    record(5);
    const wxString path = save();
    ASSERT_TRUE(load(path));
    recorder.addBookmarkPacket({45, 50, "Knock"});
    // The first save writes the bookmark into the file; the second must not write it again.
    save();
    ASSERT_TRUE(load(save()));
    EXPECT_THAT(theLogStore->bookmarks(), ElementsAre(eLogBookmark{45, 50, "Knock"}));
    EXPECT_THAT(samplesOf("engine/rpm"), SizeIs(5));

    // Saving a loaded log needs the file it came from, so once that is removed a save under
    // another name fails too.
    wxRemoveFile(path);
    EXPECT_FALSE(recorder.saveLog(tempPath("copy.vellixlog"), error));
    EXPECT_THAT(error.utf8_string(), HasSubstr("is gone"));
}

TEST_F(LogFiles, ALogOfAnotherLayoutLandsOnTheChannelsOfTheSameName)
{
    // Writes a second data folder whose description has an extra scope ahead of the first one in
    // the configuration, then loads it. Two calls give two layouts in which the same names can
    // stand at different places.
    const auto loadWithScope = [&](const std::string& channels) {
        std::string project = readFile(projectDescriptionPath(getDataFolder(), 90));
        project.insert(project.find("<scope ", project.find("<configuration")),
                       "<scope id='test' name='Test'>" + channels + "</scope>");
        writeFile(projectDescriptionPath("other", 90), project);
        writeFile(logDescriptionPath("other", 90), readFile(logDescriptionPath(getDataFolder(), 90)));
        loadFirmwareConfiguration({tempPath("other")}, 90);
    };
    loadWithScope(
        "<channel id='byte$' name='$' type='u8' count='9'/><channel id='wide$' name='W$' type='u32' count='3'/>"
        "<channel id='gone' type='u16'/><channel id='retyped' type='u16'/>");
    ASSERT_TRUE(addNumber("n_first") && addNumber("n_second") && addNumber("n_resized"));
    start({"test/gone", "test/retyped", "engine/rpm", "n_first", "n_second", "n_resized"});
    record(1);

    // The widths of a self-describing frame are those of the log's own layout.
    eBytes frame = hexBytes("E8 02 00 01");
    // The id is shifted past the four low bits. Three u32 samples follow from test/wide1 on, so
    // 70003 belongs to test/wide3.
    eByteWriter{frame}.u16(channelNamed("test/wide1") << 4 | 4).u16(6).u32(70001).u32(70002).u32(70003).padTo(8);
    recorder.addLivePacket(frame, true);
    const wxString path = save();

    // Only two wide channels are left, and next follows them where the third stood: 70003 must not
    // land on it. The channel retyped keeps its name but not its type, so its sample is dropped
    // too.
    loadWithScope("<channel id='wide$' name='W$' type='u32' count='2'/><channel id='next' type='u32'/>"
                  "<channel id='retyped' type='s16'/>");
    // Loading a configuration empties the store, so the samples checked below can only come from
    // the file.
    EXPECT_EQ(theLogStore->endTick(), 0);
    ASSERT_TRUE(addNumber("n_other") && addNumber("n_second") && addNumber("n_first") && addNumber("n_resized", {}, 0));
    ASSERT_TRUE(load(path));

    // Values follow the places in start's list: engine/rpm is third and holds 2000, n_first is
    // fourth with 3000. The empty lists matter as much, as they catch samples put on the wrong
    // channel.
    const std::pair<const char*, std::vector<int32_t>> expected[] = {
        {"engine/rpm", {2000}},  {"n_first", {3000}},     {"n_second", {4000}},
        {"test/wide1", {70001}}, {"test/wide2", {70002}}, {"test/next", {}},
        {"test/retyped", {}},    {"n_other", {}},         {"n_resized", {}}};
    for (const auto& [name, samples] : expected)
        EXPECT_EQ(samplesOf(name), samples) << name;
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(LogFiles, ADamagedFileKeepsWhatIsReadableAndWarnsOnce)
{
    start();
    record(2000);
    const eBytes gzip = *tryReadFile(save());
    const eBytes plain = inflated(tempPath("saved.vellixlog"));
    constexpr size_t frameSize = 16;
    // The frames are the file's last packets, so this is the first byte of frame 1000, with 1000
    // whole frames before it.
    const size_t middle = plain.size() - 1000 * frameSize;

    // Takes the bytes by value, so plain and gzip stay whole for the next case.
    const auto changed = [](eBytes bytes, std::initializer_list<size_t> places) {
        for (const size_t at : places)
            bytes[at] ^= 0x55;
        return bytes;
    };
    // The samples kept must number from least to most. Offsets 13 and 93 are byte 13 of frames
    // 1000 and 1005, as 93 = 5 * 16 + 13, so exactly two are lost. A wrong size may cost several
    // frames before the reader finds its place again, hence a range.
    const struct
    {
        const char* what;
        eBytes bytes;
        size_t least;
        size_t most;
    } cases[] = {
        {"two samples", changed(plain, {middle + 13, middle + 93}), 1998, 1998},
        {"a packet's type", changed(plain, {middle}), 1999, 1999},
        {"a packet's size", changed(plain, {middle + 3}), 1990, 1999},
        {"cut inside a packet", {plain.begin(), plain.begin() + middle + 5}, 1000, 1000},
        {"cut between packets", {plain.begin(), plain.begin() + middle}, 1000, 1000},
        {"cut gzip", {gzip.begin(), gzip.end() - 1000}, 1000, 1999},
        {"changed gzip", changed(gzip, {gzip.size() - 1000}), 1000, 2000},
        {"the base buffer", changed(plain, {200}), 0, 0},
    };
    for (const auto& [what, bytes, least, most] : cases)
    {
        // Even a file that yields no samples loads with a warning and not an error.
        EXPECT_TRUE(load(writeFile("damaged.vellixlog", bytes))) << what;
        EXPECT_THAT(samplesOf("engine/rpm"), SizeIs(testing::AllOf(testing::Ge(least), testing::Le(most)))) << what;
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("damaged or cut off"))) << what;
    }
}

// The inflating thread checks the frames' checksums as it reads ahead; what it passes as checked must be what it
// checked, also for a frame that spans two of its blocks.
TEST_F(LogFiles, ADamagedFrameOfALargeCompressedFileIsLeftOutAlone)
{
    constexpr int frames = 40000;
    constexpr size_t blockSize = 256 * 1024; // What the reader inflates at a time.
    start();
    record(frames);
    eBytes plain = inflated(save());
    // 40000 frames of 16 bytes are 640000 bytes, past the 524288 of two blocks. With too few
    // frames there would be no third block to test.
    ASSERT_GT(plain.size(), 2 * blockSize);
    // The frames that hold the first byte of the second and third blocks, a sample of each changed.
    std::vector<size_t> damaged;
    // Goes packet by packet, since those before the frames can have other sizes.
    for (size_t at = eLogFileHeader{}.size(); at < plain.size();)
    {
        const size_t size = getStoredLogPacketSize(eByteSpan{plain}.subspan(at)).value();
        for (const size_t boundary : {blockSize, 2 * blockSize})
            if (plain[at] == logPacket::dataFrame && at <= boundary && boundary < at + size)
                damaged.push_back(at);
        at += size;
    }
    ASSERT_THAT(damaged, SizeIs(2));
    for (const size_t frame : damaged)
        plain[frame + 13] ^= 0x55;

    z_stream stream{};
    // Adding 16 to MAX_WBITS makes zlib write a gzip wrapper. The damaged bytes are compressed
    // anew, so gzip's own checksum is right and only the frames' checks can find the change.
    ASSERT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the most that the output can take, so a single call with Z_FINISH reaches
    // Z_STREAM_END. The surplus is cut off afterwards.
    eBytes gzip(deflateBound(&stream, plain.size()));
    stream.next_in = plain.data();
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = gzip.data();
    stream.avail_out = static_cast<uInt>(gzip.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    gzip.resize(stream.total_out);
    deflateEnd(&stream);

    ASSERT_TRUE(load(writeFile("damaged.vellixlog", gzip)));
    EXPECT_THAT(samplesOf("engine/rpm"), SizeIs(frames - 2));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("damaged or cut off")));
}

namespace
{
// Every run of every channel: where it starts, its rate and its samples.
struct eLoggedRun
{
    uint16_t channel;
    int startTick;
    eLogFrequency frequency;
    std::vector<int64_t> samples;
    bool operator==(const eLoggedRun&) const = default;
};

std::vector<eLoggedRun> everyRun()
{
    std::vector<eLoggedRun> runs;
    // Ascending ids, then the store's own order of runs, make two lists comparable element by
    // element. An id without data gives a null pointer and is passed over.
    for (uint16_t id = 0; id < maxChannels; ++id)
    {
        if (const eLogChannel* data = theLogStore->channel(id))
        {
            for (const eLogBuffer& run : data->buffers())
            {
                std::vector<int64_t> samples(static_cast<size_t>(run.sampleCount()));
                run.readSamples(0, samples);
                runs.push_back({id, run.startTick(), run.frequency(), std::move(samples)});
            }
        }
    }
    return runs;
}
}

// A load decodes the frames of a second channel by channel: it must give what decoding the packets one by one gives,
// also where a second begins in its middle, the profile changes, a frame is damaged, missing or cut short.
TEST_F(LogFiles, ALoadHoldsWhatItsPacketsGiveOneByOne)
{
    constexpr eLogFrequency rates[] = {hz500, hz10, hz100, hz5, hz25, hz1, hz250, hz10, hz50, hz1};
    std::vector<std::pair<uint16_t, eLogFrequency>> channels;
    for (const eChannelDef& channel : theLogMap->channels)
        if (channel.channelId >= theLogMap->first16BitId && channel.channelId < theLogMap->endId &&
            channel.channelId % 5 == 0 && channels.size() < 60)
            channels.emplace_back(channel.channelId, rates[channels.size() % std::size(rates)]);
    const eLogRequest request = makeLogRequest(channels);
    recorder.addNameBuffer(theMemoryMap->getNameBufferData());
    recorder.addRequest(request);
    // Needed for the length of each frame: slow channels are not in every frame, so where their
    // section ends depends on the sequence number.
    const eFramePlan plan{*eLogProfile::read(request.profile(0)), theLogMap->layout(), makeIdentityRemap()};

    // The default seed gives the same bytes in every run, so a failure can be repeated.
    std::minstd_rand noise;
    constexpr int frames = 260, firstSequence = 17;
    for (int frame = 0; frame < frames; ++frame)
    {
        // From frame 200 on one is added, which leaves a gap: frame 199 has (17 + 199) % 25 = 16
        // and frame 200 has 18.
        const int sequence = (firstSequence + frame + (frame >= 200)) % framesPerSecond;
        const bool secondProfile = frame >= 80 && frame < 140;
        eBytes samples(plan.slowSection(sequence).end - dataFrame::headerSize);
        for (uint8_t& byte : samples)
            byte = static_cast<uint8_t>(noise());
        if (frame == 230)
            samples.resize(samples.size() / 2);
        if (frame == 120)
            recorder.addBookmarkPacket({frame * ticksPerFrame + 4, frame * ticksPerFrame + 90, "Turn"});
        // Bit 5 selects the profile; sequence numbers up to 24 fit in the five bits below it.
        recorder.addLivePacket(makeDataFrame(request, sequence | secondProfile << 5, samples), true);
    }
    eBytes plain = inflated(save());
    int dataFrames = 0;
    for (size_t at = eLogFileHeader{}.size(); at < plain.size();)
    {
        const size_t size = getStoredLogPacketSize(eByteSpan{plain}.subspan(at)).value();
        // The && stops at other packets, so only data frames are counted; the 170th is frame 169.
        if (plain[at] == logPacket::dataFrame && ++dataFrames == 170)
            plain[at + 30] ^= 0x55;
        at += size;
    }
    ASSERT_EQ(dataFrames, frames);
    const wxString path = writeFile("mixed.vellixlog", plain);

    eLogFileReader reader{path};
    theLogStore->beginFile(path, reader.readHeader().value(), false);
    int accepted = 0;
    // Counts the data frames that are accepted: all but the changed one, the halved frame 230
    // included.
    for (eByteSpan packet = reader.nextPacket(); !packet.empty(); packet = reader.nextPacket())
        accepted += theLogStore->processPacket(packet, true) && isLogFrame(packet);
    theLogStore->resetChannelRemap();
    // Must be taken now, since the load below replaces the store's contents.
    const std::vector<eLoggedRun> oneByOne = everyRun();
    const int endTick = theLogStore->endTick();
    ASSERT_EQ(accepted, frames - 1);
    ASSERT_THAT(oneByOne, SizeIs(testing::Gt(channels.size())));

    ASSERT_TRUE(load(path));
    EXPECT_EQ(everyRun(), oneByOne);
    EXPECT_EQ(theLogStore->endTick(), endTick);
    EXPECT_THAT(theLogStore->bookmarks(), SizeIs(1));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(AllOf(HasSubstr("damaged or cut off"), HasSubstr("(10.4 s)"),
                                                           HasSubstr("1 packet(s) had to be left out"))));
}

TEST_F(LogFiles, ErasedFlashEndsALogOfUnknownLength)
{
    start();
    record(3);
    eBytes bytes = inflated(save());
    // Bytes 8 to 11 hold the length, here made unknown. The 0xFF bytes after the last packet must
    // then be taken as the end, not as damage.
    storeU32(&bytes[8], 0xFFFFFFFF);
    eByteWriter{bytes}.fill(100, 0xFF);
    ASSERT_TRUE(load(writeFile("device.vellixlog", bytes)));
    EXPECT_THAT(samplesOf("engine/rpm"), SizeIs(3));
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(LogFiles, AFileThatIsNoLogAndAFailedSaveLoseNothing)
{
    start();
    record(3);
    const wxString path = save();
    eBytes otherPlatform = inflated(path);
    // Byte 5 is 3 in the files saved here; a 2 must be refused though all else is right.
    otherPlatform[5] = 2;
    const eLogFileHeader header = makeLogFileHeader({}, 0);

    const std::pair<wxString, const char*> cases[] = {{tempPath("missing"), "Load file could not be opened"},
                                                      {home.path(), "Load file could not be opened"},
                                                      {writeFile("empty", ""), "Corrupted file (1)"},
                                                      {writeFile("platform", otherPlatform), "Corrupted file (1)"},
                                                      {writeFile("header", header), "Corrupted file (2)"}};
    for (const auto& [file, message] : cases)
    {
        EXPECT_FALSE(load(file));
        EXPECT_EQ(error, message);
    }

    // This frame counts only if the failed loads left the live recording in place, as live data is
    // ignored while a file is loaded.
    record(1);
    const std::string before = readFile(path);
    {
        // The limit lasts for this block, so the later save succeeds. A save that fails midway
        // must leave the earlier file as it was.
        const eFullDisk full{1000};
        EXPECT_FALSE(recorder.saveLog(path, error));
    }
    EXPECT_EQ(readFile(path), before);
    ASSERT_TRUE(load(save()));
    EXPECT_THAT(samplesOf("engine/rpm"), SizeIs(4));
}

TEST_F(LogFiles, AnAutosaveLeftByAKilledProgramOpens)
{
    // In the fast style the child is forked from here and shares the test's folders, so the parent
    // can find the autosave it leaves.
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto recordAndDie = [&] {
        recorder.beginSession({});
        start();
        record(60);
        // SIGKILL cannot be caught: no destructor runs, and what the process still buffers is
        // lost.
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(recordAndDie(), testing::KilledBySignal(SIGKILL), "");

    ASSERT_THAT(autosaveFiles(), SizeIs(1));
    ASSERT_TRUE(load(autosaveFiles()[0]));
    // The last 25 frames, one second, may be missing.
    EXPECT_THAT(samplesOf("engine/rpm"), SizeIs(testing::Ge(60 - 25)));
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(LogFiles, EachSessionHasItsOwnAutosaveAndAFullDiskWarnsOnce)
{
    // Comes before the sessions, so each new autosave must be given the request already in force,
    // or files[1] would not yield its samples.
    start();
    for (const int frames : {2, 3})
    {
        recorder.beginSession({});
        record(frames);
        recorder.endSession();
    }
    const wxArrayString files = autosaveFiles();
    ASSERT_THAT(files, SizeIs(2));

    {
        const eFullDisk full{100};
        recorder.beginSession({});
        for (int batch = 0; batch < 3; ++batch)
        {
            record(30);
            recorder.deliverPending();
        }
    }
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("cannot be saved automatically")));
    // 2 + 3 + 90 frames: neither a new session nor the failing autosave takes anything from the
    // live log.
    EXPECT_THAT(samplesOf("engine/rpm"), SizeIs(95));

    ASSERT_TRUE(load(files[1]));
    EXPECT_THAT(samplesOf("engine/rpm"), ElementsAre(2, 3, 4));
}

TEST_F(LogFiles, ARecordingTrimmedPastAChangeOfRequestStillOpens)
{
    constexpr int fullLength = eLogStore::liveSeconds * framesPerSecond;
    start({"sensors/map"});
    record(10);
    start();
    record(fullLength + 10);
    const size_t bytes = recorder.recordedBytes();
    // The log is already at its full length, so 500 new frames must push out as many old ones.
    record(500);
    EXPECT_EQ(recorder.recordedBytes(), bytes);

    // Of fullLength + 520 frames the last fullLength are kept, so the oldest is 520. None of the
    // first request's frames are left, yet the file must open.
    const auto oldest = loggedValueAt(channelNamed("engine/rpm"), 0);
    ASSERT_TRUE(load(save()));
    EXPECT_EQ(oldest, 520);
    EXPECT_EQ(samplesOf("engine/rpm").front(), 520);
    EXPECT_EQ(theLogStore->endTick(), fullLength * ticksPerFrame);
    EXPECT_THAT(prompter.messages, IsEmpty());
}

// A frame shorter than its request, though its check holds, loses the samples past its end, and is counted.
TEST_F(LogFiles, AFrameCutShortIsCountedAsDamaged)
{
    start({"engine/rpm", "sensors/map"});
    record(3);
    EXPECT_EQ(recorder.damagedPackets(), 0);
    eBytes samples;
    eByteWriter{samples}.u16(3);
    // Two bytes for two channels: engine/rpm gets its 3, sensors/map nothing. m_frame does not
    // move, so the next record sends sequence 3 again, which must not count as damage.
    recorder.addLivePacket(makeDataFrame(request(), 3, samples), true);
    EXPECT_EQ(recorder.damagedPackets(), 1);
    EXPECT_EQ(loggedSamples(channelNamed("engine/rpm")).back(), 3) << "what it holds is kept";
    record(3);
    EXPECT_EQ(recorder.damagedPackets(), 1);
}

// A day's connection of many channels must not take more memory than the user allowed the live log: the store and the
// recording then keep fewer seconds, the same in both, and what is saved opens whole.
TEST_F(LogFiles, TheLiveLogKeepsToItsMemoryCap)
{
    std::vector<wxString> names;
    for (const eChannelDef& channel : theLogMap->channels)
        if (channel.channelId >= theLogMap->first16BitId && channel.channelId < theLogMap->endId && names.size() < 200)
            names.push_back(channel.fullId);
    start(names);
    record(100);
    const size_t hundredFrames = recorder.liveBytes();
    // Measured from real frames, so the cap fits whatever a frame of these channels takes.
    recorder.setMemoryCap(3 * hundredFrames);
    record(2000);

    EXPECT_LE(recorder.liveBytes(), 3 * hundredFrames);
    EXPECT_LT(recorder.keptSeconds(), 2000 / framesPerSecond);
    EXPECT_GT(recorder.keptSeconds(), 100 / framesPerSecond);
    const int keptTicks = recorder.keptSeconds() * ticksPerSecond;
    EXPECT_EQ(theLogStore->endTick(), keptTicks);
    ASSERT_TRUE(load(save()));
    EXPECT_EQ(theLogStore->endTick(), keptTicks);
    // The first name is channel 0, so its last sample is the last frame's number, 100 + 2000 - 1.
    EXPECT_EQ(samplesOf(names.front()).back(), 2099);
    EXPECT_THAT(prompter.messages, IsEmpty());

    // A cleared recording has its full length again, until the cap is met anew.
    recorder.clear();
    // With 0 there is no cap, and all 2000 frames stay.
    recorder.setMemoryCap(0);
    record(2000);
    EXPECT_EQ(recorder.keptSeconds(), eLogStore::liveSeconds);
    EXPECT_EQ(theLogStore->endTick(), 2000 * ticksPerFrame);
}
