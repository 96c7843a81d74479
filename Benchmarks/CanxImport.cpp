// Importing 250 received frames of a CANX file into the image and sending them, against building the same bytes that
// the import writes, frame by frame, without the image.
#include "Model/CanFiles/CanxImport.h"
#include "Bench.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Image/UberRegions.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PacketBuilder.h"
#include "Support/ExtendedDescription.h"
#include "Support/ModelTest.h"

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

// The same working copies, each region of them queued as the one splice that replaces it, without the image.
void buildWithoutImage(const std::vector<eImportFrame>& frames, ePacketBuilder& builder)
{
    const eMergedFrames merged = mergeReceiveFrames(frames);
    if (!merged.problem.empty())
        throw std::runtime_error{merged.problem.utf8_string()};
    for (const eUberItem& copy : merged.items)
        for (size_t region = 0; region < copy.regions.size(); ++region)
        {
            if (copy.regions[region].empty())
                continue;
            builder.beginItem(eItem::uberSplice);
            builder.appendU8(static_cast<uint8_t>(region));
            builder.appendU16(0);
            builder.appendU16(0);
            builder.appendBytes(copy.regions[region]);
            builder.endItem();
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
                                                ePacketBuilder builder;
                                                buildWithoutImage(frames, builder);
                                                if (builder.empty())
                                                    throw std::runtime_error{"Nothing was built."};
                                            },
                                            1));
    }
    return ours / yardstick;
}

const eBenchmark benchmark{"canx-import", 3.0, measure};
}
