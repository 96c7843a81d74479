// Importing 250 received frames of a CANX file into the image and sending them, against the floor of that job written
// as plain C would do it: the state before kept for undo, as one copy of the image's bytes; each name, as the file's
// bytes, checked in a hash table of fixed size against the project's names and the import's own; the records that the
// import adds, with each new frame's run-time state, written once into buffers of fixed size; and those copied once
// more into packets for the device, followed by the new log request, which the floor is given ready made.
#include "Model/CanFiles/CanxImport.h"
#include "Bench.h"
#include "Model/CanFrames/ReceiveFrameModel.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/NameEntry.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/UberRegions.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PacketBuilder.h"
#include "Support/ExtendedDescription.h"
#include "Support/ModelTest.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace
{
// As many frames as a unit takes. With one channel each they need 17,296 bytes of the uberBuffer's 20,480, more than
// the default tables of the shipped description leave (12,328): the unit of this benchmark has none.
constexpr int frameCount = 250;

// Two characters for every name, so that all 250 frames fit the image.
wxString shortName(wchar_t first, int number)
{
    constexpr std::wstring_view digits = L"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return wxString{first} + wxString{digits[static_cast<size_t>(number) % digits.size()]} +
           (number >= std::ssize(digits) ? wxString{digits[static_cast<size_t>(number) / digits.size()]} : wxString{});
}

std::vector<eImportFrame> manyFrames()
{
    std::vector<eImportFrame> frames;
    for (int f = 0; f < frameCount; ++f)
    {
        eImportFrame& frame = frames.emplace_back();
        frame.name = shortName('f', f);
        frame.canId = static_cast<uint32_t>(0x100 + f);
        frame.subFrames.front().channels.push_back(
            importedChannel(shortName('c', f), 8, 56, false, false, 0, 0.5, -40));
    }
    return frames;
}

// The names that an import must not give again, lower-cased: the channels', the unified channels' and the elements'.
std::unordered_set<std::wstring> projectNames()
{
    std::unordered_set<std::wstring> names;
    for (const eChannelDef& channel : theLogMap->channels)
        names.insert(channel.fullId.Lower().ToStdWstring());
    for (const eUberNameEntry& entry : theUberBuffer->unifiedNames())
        names.insert(entry.name.Lower().ToStdWstring());
    for (int kind = 0; kind < theAdapterRegistry->kindCount(); ++kind)
        for (int element = 0; element < theAdapterRegistry->kind(kind).count(); ++element)
            names.insert(theAdapterRegistry->kind(kind).name(element).Lower().ToStdWstring());
    return names;
}

// The floor of the job in plain C: names as bytes, folded to lower case byte by byte (the names here are ASCII), in an
// open-addressed table of fixed size; the records copied into buffers of fixed size, nothing allocated.
constexpr size_t nameBytes = 64;

struct eCName
{
    char text[nameBytes];
    uint8_t length;
};

// Slots a power of two, at least four times the names it holds.
template <size_t slotCount>
struct eCTable
{
    static constexpr size_t mask = slotCount - 1;
    const eCName* slots[slotCount];
};
using eProjectTable = eCTable<size_t{1} << 13>;
using eImportTable = eCTable<size_t{1} << 11>;

uint32_t hashOf(const char* text, size_t length)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<uint8_t>(text[i])) * 16777619u;
    return hash;
}

bool sameName(const eCName& name, const char* text, size_t length)
{
    return name.length == length && std::memcmp(name.text, text, length) == 0;
}

template <class Table>
bool holds(const Table& table, const char* text, size_t length)
{
    for (uint32_t slot = hashOf(text, length) & Table::mask; table.slots[slot]; slot = (slot + 1) & Table::mask)
        if (sameName(*table.slots[slot], text, length))
            return true;
    return false;
}

template <class Table>
void put(Table& table, const eCName& name)
{
    uint32_t slot = hashOf(name.text, name.length) & Table::mask;
    while (table.slots[slot])
        slot = (slot + 1) & Table::mask;
    table.slots[slot] = &name;
}

eCName lowered(const std::string& text)
{
    eCName name{};
    name.length = static_cast<uint8_t>(std::min(text.size(), nameBytes - 8));
    for (size_t i = 0; i < name.length; ++i)
        name.text[i] = static_cast<char>(text[i] >= 'A' && text[i] <= 'Z' ? text[i] - 'A' + 'a' : text[i]);
    return name;
}

// What the floor is given, as a C program would have it from the file and the image: the names' bytes.
struct eCInput
{
    struct eFrame
    {
        std::string name;
        uint32_t canId;
        uint8_t bus;
        std::string channelName;
        uint8_t channelKind;
        eBytes channelRecord;
        std::array<uint8_t, eUnifiedChannel::encodedSize> unified;
    };
    std::vector<eFrame> frames;
    std::vector<eCName> projectNames;
    eBytes framePrototype;
    eBytes frameState;  // The run-time state of a new frame.
    eBytes logRequest;  // Its header and both profiles, as the import makes them.
    eBytes stateBefore; // The image's elements and variables, as undo keeps them.
};

constexpr size_t packetSize = ePacketBuilder::dataCapacity;
constexpr size_t packetHeaderSize = ePacketBuilder::headerSize;

struct eCOutput
{
    uint8_t frames[frameCount * 64];
    uint8_t subFrames[frameCount * 8];
    uint8_t states[frameCount * 32];
    uint8_t channels[frameCount * 64];
    uint8_t names[frameCount * 2 * (nameBytes + 2 + eUnifiedChannel::encodedSize)];
    size_t frameBytes, subFrameBytes, stateBytes, channelBytes, nameBytesWritten;
    eCName taken[2 * frameCount];
    size_t takenCount;
    eProjectTable project;
    eImportTable own;
    uint8_t undo[1 << 16];
    uint8_t packets[8 * (packetHeaderSize + packetSize)];
    size_t packetBytes;
};

// Appends the bytes to the packets, a header at the start of each.
void queueBytes(eCOutput& out, const uint8_t* bytes, size_t length)
{
    while (length > 0)
    {
        const size_t inPacket = out.packetBytes % (packetHeaderSize + packetSize);
        if (inPacket == 0)
        {
            std::memset(out.packets + out.packetBytes, 0, packetHeaderSize);
            out.packets[out.packetBytes] = ePacketBuilder::packetKind;
            out.packetBytes += packetHeaderSize;
            continue;
        }
        const size_t piece = std::min(length, packetHeaderSize + packetSize - inPacket);
        std::memcpy(out.packets + out.packetBytes, bytes, piece);
        out.packetBytes += piece;
        bytes += piece;
        length -= piece;
    }
}

// Writes "-N"; the characters written.
size_t writeSuffix(char* at, unsigned number)
{
    char digits[10];
    size_t count = 0;
    do
        digits[count++] = static_cast<char>('0' + number % 10);
    while ((number /= 10) != 0);
    at[0] = '-';
    for (size_t i = 0; i < count; ++i)
        at[1 + i] = digits[count - 1 - i];
    return count + 1;
}

// Gives the name, or the lowest free "-N" after it, and writes its name entry.
void writeUniqueName(eCOutput& out, const std::string& name, uint8_t kind)
{
    eCName& candidate = out.taken[out.takenCount++];
    candidate = lowered(name);
    const uint8_t baseLength = candidate.length;
    for (unsigned number = 1;
         holds(out.project, candidate.text, candidate.length) || holds(out.own, candidate.text, candidate.length);)
        candidate.length = static_cast<uint8_t>(baseLength + writeSuffix(candidate.text + baseLength, ++number));
    put(out.own, candidate);
    const size_t suffix = candidate.length - baseLength;
    const size_t length = name.size() + suffix;
    uint8_t* entry = out.names + out.nameBytesWritten;
    entry[0] = static_cast<uint8_t>(kind << 5 | std::min<size_t>(length, 31));
    size_t at = 1;
    if (length >= 31)
        entry[at++] = static_cast<uint8_t>(length);
    std::memcpy(entry + at, name.data(), name.size());
    std::memcpy(entry + at + name.size(), candidate.text + baseLength, suffix);
    out.nameBytesWritten += at + length;
}

void writeCRecords(const eCInput& in, eCOutput& out)
{
    out.frameBytes = out.subFrameBytes = out.stateBytes = out.channelBytes = out.nameBytesWritten = out.takenCount = 0;
    out.packetBytes = 0;
    std::memcpy(out.undo, in.stateBefore.data(), in.stateBefore.size());
    std::memset(&out.own, 0, sizeof out.own);
    const size_t frameSize = in.framePrototype.size();
    const size_t stateSize = in.frameState.size();
    for (const eCInput::eFrame& frame : in.frames)
    {
        uint8_t* record = out.frames + out.frameBytes;
        std::memcpy(record, in.framePrototype.data(), frameSize);
        storeU32(record + receiveFrameField::canId, frame.canId);
        record[receiveFrameField::numSubFrames] = 1;
        record[receiveFrameField::bus] = frame.bus;
        out.frameBytes += frameSize;
        std::memcpy(out.states + out.stateBytes, in.frameState.data(), stateSize);
        out.stateBytes += stateSize;
        writeUniqueName(out, frame.name, nameKind::plain);

        std::memcpy(out.channels + out.channelBytes, frame.channelRecord.data(), frame.channelRecord.size());
        out.channelBytes += frame.channelRecord.size();
        writeUniqueName(out, frame.channelName, frame.channelKind);
        std::memcpy(out.names + out.nameBytesWritten, frame.unified.data(), frame.unified.size());
        out.nameBytesWritten += frame.unified.size();

        std::memset(out.subFrames + out.subFrameBytes, 0, receiveSubFrameField::size);
        out.subFrames[out.subFrameBytes + receiveSubFrameField::numChannels] = 1;
        out.subFrameBytes += receiveSubFrameField::size;
    }
    queueBytes(out, out.frames, out.frameBytes);
    queueBytes(out, out.subFrames, out.subFrameBytes);
    queueBytes(out, out.channels, out.channelBytes);
    queueBytes(out, out.names, out.nameBytesWritten);
    queueBytes(out, out.states, out.stateBytes);
    queueBytes(out, in.logRequest.data(), in.logRequest.size());
}

eCInput floorInput(const std::vector<eImportFrame>& frames, const std::unordered_set<std::wstring>& project,
                   eUberItem& newFrame)
{
    eCInput in;
    for (const eImportFrame& frame : frames)
    {
        const eReceiveChannel& channel = frame.subFrames.front().channels.front();
        in.frames.push_back({frame.name.utf8_string(), frame.canId, frame.bus, channel.entry.name.utf8_string(),
                             channel.entry.kind, eBytes{channel.record.begin(), channel.record.end()},
                             channel.entry.channel.encode()});
    }
    for (const std::wstring& name : project)
        in.projectNames.push_back(lowered(wxString{name}.utf8_string()));
    in.framePrototype = newFrame.data();
    in.frameState = newFrame.state();
    const eByteSpan variables{theMemoryMap->workingImage.data(), static_cast<size_t>(theMemoryMap->variableEnd)};
    in.stateBefore.assign(theUberBuffer->image().begin(), theUberBuffer->image().end());
    in.stateBefore.insert(in.stateBefore.end(), variables.begin(), variables.end());
    return in;
}

double measure()
{
    const eSandbox sandbox;
    const eModelObjects model;
    loadDescriptionWithoutTables(sandbox);
    const eRecordingLink link;
    const std::vector<eImportFrame> frames = manyFrames();
    const eCanbusReceiveFrameAdapter& adapter = theAdapterRegistry->receiveFrames();
    const std::unordered_set<std::wstring> project = projectNames();
    eUberItem newFrame = adapter.loadItems(adapter.count(), 0).front();
    newFrame.initNew(nameKind::plain, 0, "f");
    const eBytes framePrototype = newFrame.data();
    if (framePrototype.size() < receiveFrameField::minimumSize)
        throw std::runtime_error{"A frame's record is too short."};

    eCInput floor = floorInput(frames, project, newFrame);
    const auto out = std::make_unique<eCOutput>();
    std::memset(&out->project, 0, sizeof out->project);
    if (floor.projectNames.size() * 4 > std::size(out->project.slots))
        throw std::runtime_error{"The project has more names than the floor's table holds."};
    for (const eCName& name : floor.projectNames)
        put(out->project, name);
    if (floor.frames.front().channelRecord.size() > 64 || framePrototype.size() > 64 ||
        receiveSubFrameField::size > 8 || floor.frameState.size() > 32 || floor.stateBefore.size() > sizeof out->undo)
        throw std::runtime_error{"A record is larger than the floor's buffers allow."};

    constexpr int runs = 10;
    // Every run's time is kept, so that a figure off the usual shows which side moved.
    std::vector<double> oursRuns, yardstickRuns;
    for (int run = 0; run < runs; ++run)
    {
        oursRuns.push_back(bestSeconds(
            [&] {
                const eImportOutcome outcome = importReceiveFrames(frames, "Load CANX File", nullptr);
                if (!outcome.applied || adapter.count() != frameCount)
                    throw std::runtime_error{!outcome.messages.empty() ? outcome.messages.front().utf8_string()
                                                                       : "The frames were not imported."};
            },
            1));
        // The floor sends the log request that the import made.
        if (floor.logRequest.empty())
        {
            const eLogRequest& request = workingLogSettings().request;
            floor.logRequest.assign(request.header.begin(), request.header.end());
            for (int profile = 0; profile < logProfileCount; ++profile)
                floor.logRequest.insert(floor.logRequest.end(), request.profile(profile).begin(),
                                        request.profile(profile).end());
        }
        theUndoHistory->undo();
        if (adapter.count() != 0)
            throw std::runtime_error{"Undo left frames behind."};
        yardstickRuns.push_back(bestSeconds(
            [&] {
                writeCRecords(floor, *out);
                if (out->channelBytes == 0)
                    throw std::runtime_error{"Nothing was written."};
            },
            1));
    }
    const double ours = std::ranges::min(oursRuns);
    const double yardstick = std::ranges::min(yardstickRuns);
    if (std::getenv("VELLIX_BENCH_VERBOSE"))
    {
        const size_t before = link.packets.size();
        importReceiveFrames(frames, "Load CANX File", nullptr);
        size_t sent = 0;
        for (size_t p = before; p < link.packets.size(); ++p)
            sent += link.packets[p].size();
        std::fprintf(stderr,
                     "%zu packets, %zu bytes of items; the floor %zu bytes of packets (%zu of state, %zu of log "
                     "request), %zu kept for undo\n",
                     link.packets.size() - before, sent, out->packetBytes, out->stateBytes, floor.logRequest.size(),
                     floor.stateBefore.size());
        theUndoHistory->undo();
        const double warm = bestSeconds(
                                [&] {
                                    for (int i = 0; i < 100; ++i)
                                        writeCRecords(floor, *out);
                                },
                                3) /
                            100;
        const auto median = [](std::vector<double> times) {
            std::ranges::nth_element(times, times.begin() + std::ssize(times) / 2);
            return times[times.size() / 2];
        };
        std::fprintf(stderr,
                     "ours %.1f us (median %.1f), yardstick %.1f us (median %.1f, %.1f us warm), %zu project names\n",
                     ours * 1e6, median(oursRuns) * 1e6, yardstick * 1e6, median(yardstickRuns) * 1e6, warm * 1e6,
                     floor.projectNames.size());
    }
    return ours / yardstick;
}

const eBenchmark benchmark{"canx-import", 10.0, measure};
}
