/*
 * Builds captures sample by sample, for tests that need exact teeth and edges without a simulated
 * unit. Each call appends one or more samples and returns the object, so calls chain in the order
 * of recording, and data() copies the result into an eScopeData. The header stays zero but for the
 * teeth per revolution, so a test sets any other field itself.
 */
#pragma once

#include "Core/Scope/ScopeData.h"

// A capture written by hand. Times are in milliseconds since the last primary edge.
struct eScopeCapture
{
    static constexpr uint32_t synchronised = eScopeSample::marker2Flag;

    explicit eScopeCapture(uint8_t teeth = 36) { header[scopeHeader::teeth] = teeth; }

    // The width shares the first word with flags0, the delay the second with flags1, both
    // converted to ticks.
    eScopeCapture& add(uint32_t flags0, uint32_t flags1, double delay, double width = 0)
    {
        samples.push_back({eScopeSample::pack(width * eScopeSample::ticksPerMs, flags0),
                           eScopeSample::pack(delay * eScopeSample::ticksPerMs, flags1)});
        return *this;
    }

    eScopeCapture& tooth(int number, double delay = 1, uint32_t markers = synchronised)
    {
        return add(markers, number, delay);
    }

    // A millisecond apart.
    eScopeCapture& teeth(int first, int last)
    {
        for (int number = first; number <= last; ++number)
            tooth(number);
        return *this;
    }

    eScopeCapture& edge(eScopeSignal signal, double delay, double width = 0)
    {
        // noTooth marks the sample as carrying no tooth number.
        return add(uint32_t(signal) << eScopeSample::signalShift, eScopeSample::noTooth, delay, width);
    }

    eScopeCapture& event(eScopeEventKind kind, int index, bool ends, double delay)
    {
        return add(eScopeSample::eventFlag,
                   uint32_t(kind) << eScopeSample::eventKindShift | index | (ends ? eScopeSample::phaseFlag : 0),
                   delay);
    }

    eScopeData data() const
    {
        eScopeData scope;
        scope.assign(header, samples);
        return scope;
    }

    eScopeHeader header{};
    std::vector<eScopeSample> samples;
};
