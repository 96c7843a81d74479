// Importing 250 received frames of a CANX file into the image and sending them, against checking their names in a hash
// set and writing the records that the import adds.
#include "Model/CanFiles/CanxImport.h"
#include "Bench.h"
#include "Model/CanFrames/ReceiveFrameModel.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Image/NameEntry.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/UberRegions.h"
#include "Model/Undo/UndoHistory.h"
#include "Support/ExtendedDescription.h"
#include "Support/ModelTest.h"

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

// The floor of the job: each name checked against the project's and the import's own in a hash set, and the records
// that the import adds written once: the frame's, its sub-frame's and its channel's, with their name entries.
struct eFloorRecords
{
    eBytes frames, subFrames, channels, names;
};

void writeRecords(const std::vector<eImportFrame>& frames, const std::unordered_set<std::wstring>& project,
                  eByteSpan framePrototype, eFloorRecords& out)
{
    std::unordered_set<std::wstring> taken;
    // A taken name is given the next free number, as the import numbers it.
    const auto unique = [&](const wxString& name) {
        const std::wstring lower = name.Lower().ToStdWstring();
        std::wstring candidate = lower;
        for (unsigned number = 1; project.contains(candidate) || !taken.insert(candidate).second;)
            candidate = lower + L'-' + std::to_wstring(++number);
        return candidate.size() == lower.size() ? name : name + wxString{candidate.substr(lower.size())};
    };
    for (const eImportFrame& frame : frames)
    {
        const wxString frameName = unique(frame.name);
        const size_t at = out.frames.size();
        out.frames.insert(out.frames.end(), framePrototype.begin(), framePrototype.end());
        storeU32(&out.frames[at + receiveFrameField::canId], frame.canId);
        out.frames[at + receiveFrameField::numSubFrames] = 1;
        out.frames[at + receiveFrameField::bus] = frame.bus;
        appendNameEntry(out.names, nameKind::plain, 0, frameName);
        for (const eReceiveChannel& channel : frame.subFrames.front().channels)
        {
            const wxString channelName = unique(channel.entry.name);
            out.channels.insert(out.channels.end(), channel.record.begin(), channel.record.end());
            appendNameEntry(out.names, channel.entry.kind, 0, channelName);
            const auto unified = channel.entry.channel.encode();
            out.names.insert(out.names.end(), unified.begin(), unified.end());
        }
        out.subFrames.resize(out.subFrames.size() + receiveSubFrameField::size);
        out.subFrames[out.subFrames.size() - receiveSubFrameField::size + receiveSubFrameField::numChannels] =
            static_cast<uint8_t>(frame.subFrames.front().channels.size());
    }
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

    constexpr int runs = 10;
    double ours = HUGE_VAL;
    double yardstick = HUGE_VAL;
    for (int run = 0; run < runs; ++run)
    {
        ours = std::min(ours, bestSeconds(
                                  [&] {
                                      const eImportOutcome outcome =
                                          importReceiveFrames(frames, "Load CANX File", nullptr);
                                      if (!outcome.applied || adapter.count() != frameCount)
                                          throw std::runtime_error{!outcome.messages.empty()
                                                                       ? outcome.messages.front().utf8_string()
                                                                       : "The frames were not imported."};
                                  },
                                  1));
        theUndoHistory->undo();
        if (adapter.count() != 0)
            throw std::runtime_error{"Undo left frames behind."};
        yardstick = std::min(yardstick, bestSeconds(
                                            [&] {
                                                eFloorRecords records;
                                                writeRecords(frames, project, framePrototype, records);
                                                if (records.channels.empty())
                                                    throw std::runtime_error{"Nothing was written."};
                                            },
                                            1));
    }
    if (std::getenv("VELLIX_BENCH_VERBOSE"))
        std::fprintf(stderr, "ours %.1f us, yardstick %.1f us\n", ours * 1e6, yardstick * 1e6);
    return ours / yardstick;
}

const eBenchmark benchmark{"canx-import", 10.0, measure};
}
