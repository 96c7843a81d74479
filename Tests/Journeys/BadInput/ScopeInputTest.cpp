// Damaged scope files, of every format that is read.
#include "Core/Scope/ScopeData.h"
#include "Driver.h"
#include "ModelUse.h"
#include "Samples.h"
#include "Support/Test.h"

namespace
{
constexpr uint8_t oldestFormat = 5; // It keeps 1024 slots between the header's two blocks.

// Three revolutions of a wheel with twelve teeth, with a cam and events of every kind.
eBytes sampleCapture(uint8_t format)
{
    constexpr uint32_t teeth = 12;
    constexpr uint32_t toothTicks = 100'000;
    eBytes samples;
    eByteWriter out{samples};
    // The 36 edges carry their position within two revolutions: it runs from 0 to 23 and then
    // starts again.
    for (uint32_t edge = 0; edge < 3 * teeth; ++edge)
    {
        out.u32(eScopeSample::pack(toothTicks, eScopeSample::marker2Flag)).u32(edge % (2 * teeth));
        // Even edges are followed by an event, odd multiples of three by a signal change. Edge 6
        // gives an event of kind 1 with 2 in the low bits.
        if (edge % 2 == 0)
            out.u32(eScopeSample::pack(toothTicks / 2, eScopeSample::eventFlag))
                .u32(eScopeSample::pack(500, edge % 5 << eScopeSample::eventKindShift | edge % 4));
        else if (edge % 3 == 0)
            out.u32(eScopeSample::pack(6 * toothTicks, 1 << eScopeSample::signalShift)).u32(eScopeSample::pack(900, 0));
    }

    eBytes file(scopeHeader::size);
    storeU32(file.data(), scopeHeader::magic);
    file[scopeHeader::formatVersion] = format;
    // The count is taken before the oldest format is padded, so the empty slots are not counted.
    storeU32(&file[scopeHeader::count], static_cast<uint32_t>(samples.size() / eScopeSample::size));
    file[scopeHeader::outputsPerBank] = 4;
    file[scopeHeader::teeth] = teeth;
    std::ranges::copy(hexBytes("01 00 02 00 03 00"), &file[scopeHeader::rowTable]);
    // The added slots are zero. They bring the second block to the place where this format has it.
    if (format == oldestFormat)
        samples.resize(1024 * eScopeSample::size);
    file.insert(format == oldestFormat ? file.begin() + scopeHeader::block2 : file.end(), samples.begin(),
                samples.end());
    return file;
}

using BadScopeInput = eTest;

TEST_F(BadScopeInput, Scope)
{
    // The current format is in the list three times, so that it is picked more often than any
    // older one.
    std::vector<eBytes> samples(3, sampleCapture(scopeHeader::currentFormat));
    for (uint8_t format = oldestFormat; format < scopeHeader::currentFormat; ++format)
        samples.push_back(sampleCapture(format));

    // One object reads all the inputs, so its captured state can show whether a refused file
    // changed what an earlier one left.
    eScopeData scope;
    const auto read = [&](eMutator& mutator) {
        eBytes content = mutator.pick(samples);
        for (size_t left = mutator.changeCount(); left > 0; --left)
            mutator.overwrite(eMutableByteSpan{content}.subspan(scopeHeader::block2));
        // The overwriting above spares the header's first block, so many files get past it. Here
        // the damage may fall anywhere: mostly in the content before it is compressed, about once
        // in eight in the compressed file.
        const eBytes file =
            mutator.oneIn(8) ? mutator.mutateBytes(gzipped(content)) : gzipped(mutator.mutateBytes(content));
        return scope.readFile(writeInput(tempPath("in.vellixscp"), file));
    };
    feedBadInput(prompter, {300, read, [&] { return captureState(scope); }, [&](eMutator&) { useCapture(scope); }});
}
}
