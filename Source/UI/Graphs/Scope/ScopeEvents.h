// The engine events of a capture: their two ends paired into bars, and their labels.
#pragma once

#include "Core/Scope/ScopeData.h"

#include <limits>
#include <optional>

// Times are milliseconds from the start of the capture.
struct eScopeEventEnd
{
    static constexpr double beforeCapture = -std::numeric_limits<double>::infinity();

    double waitStart = beforeCapture; // Of the wait that leads up to it.
    double time = beforeCapture;
};

struct eScopeEventBar
{
    eScopeEventKind kind{};
    int lane = 0; // From 0 at the top.
    int index = 0;
    eScopeEventEnd from;
    eScopeEventEnd to;
    bool outOfOrder = false; // The event ended before it began.
    wxString label;
};

class eScopeEventPairing
{
public:
    static constexpr int lanes = 5;
    static constexpr int indexesPerLane = 16;

    explicit eScopeEventPairing(const eScopeHeader& header) : m_header{header} {}

    // The bar that this sample completes, if any.
    std::optional<eScopeEventBar> add(const eScopeSample& sample, eScopeEventEnd end);

private:
    enum class eState
    {
        Unknown,
        Begun,
        Ended,
        EndedEarly,
    };

    struct eSlot
    {
        eState state = eState::Unknown;
        eScopeEventEnd last;
    };

    wxString label(const eScopeEventBar& bar) const;

    const eScopeHeader& m_header;
    eSlot m_slots[lanes][indexesPerLane];
};

// `index` is below 16. `maskTable` is the header offset of the injection or the ignition masks.
wxString tdcLabel(const eScopeHeader& header, int index);
wxString knockLabel(const eScopeHeader& header, int index);
wxString outputLabel(const eScopeHeader& header, const wxString& prefix, size_t maskTable, int index);
