/*
 * Builds the list of features that make up a simulated unit, and holds two helpers for log-frame
 * blobs and bounded buffer reads. The order of the list is part of the behaviour: features are
 * asked in turn, so one that merely looks at an item has to stand before the one that takes it.
 * Two features are handed bytes that a third one owns.
 */
#include "Simulator/UnitFeature.h"

#include "Simulator/DiagnosticsMemory.h"
#include "Simulator/EngineModel.h"
#include "Simulator/StoredCommands.h"
#include "Simulator/TriggerScope.h"
#include "Simulator/UnitCanBus.h"
#include "Simulator/UnitElements.h"
#include "Simulator/UnitLogMemory.h"
#include "Simulator/UnitObd2.h"
#include "Simulator/UnitOutputTest.h"
#include "Simulator/UnitPedal.h"
#include "Simulator/UnitThrottle.h"
#include "Simulator/UnitVvt.h"

std::vector<std::unique_ptr<eUnitFeature>> makeUnitFeatures(const eUnitDescription& description,
                                                            std::function<eIdentityBlock()> identity)
{
    std::vector<std::unique_ptr<eUnitFeature>> features;
    // Made first because the engine model and the error memory are handed its bytes. Moving the
    // pointer into the list later leaves the object itself in place, so what refers to those bytes
    // stays valid.
    auto diagnostics = std::make_unique<eDiagnosticsMemory>();
    features.push_back(std::make_unique<eEngineModel>(description, diagnostics->bytes));
    features.push_back(std::make_unique<eUnitObd2>(
        description, eMutableByteSpan{diagnostics->bytes}.subspan(eDiagnosticsMemory::fuelTrimSize)));
    // Before the stored commands, which take the test requests that it only looks at.
    features.push_back(std::make_unique<eUnitOutputTest>(description));
    features.push_back(std::make_unique<eTriggerScope>(description, std::move(identity)));
    features.push_back(std::move(diagnostics));
    features.push_back(std::make_unique<eUnitElements>(description));
    features.push_back(std::make_unique<eUnitLogMemory>());
    features.push_back(std::make_unique<eUnitCanBus>(description));
    features.push_back(std::make_unique<eUnitPedal>());
    features.push_back(std::make_unique<eUnitThrottle>());
    features.push_back(std::make_unique<eUnitVvt>());
    features.push_back(std::make_unique<eStoredCommands>()); // Last: it takes what no other feature acts on.
    return features;
}

void appendBlob(eByteWriter& out, uint8_t kind, eByteSpan payload)
{
    constexpr uint8_t blobItemId = 1;
    constexpr size_t longestPayload = 30;
    if (payload.size() > longestPayload)
        throw std::logic_error("A blob holds at most 30 bytes.");
    // The length shares its byte with the item number and has five bits, hence the limit: 30 bytes
    // and the kind make 31. A payload of 8 bytes gives 1 << 5 | 9 = 0x29.
    out.u8(static_cast<uint8_t>(blobItemId << 5 | (payload.size() + 1))).u8(kind).bytes(payload);
}

bool copyRange(eByteSpan buffer, size_t offset, eMutableByteSpan bytes)
{
    // A range that runs past the end is refused whole, and `bytes` stays as it was.
    if (offset + bytes.size() > buffer.size())
        return false;
    std::copy_n(buffer.begin() + offset, bytes.size(), bytes.begin());
    return true;
}
