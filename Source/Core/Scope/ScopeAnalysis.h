#pragma once

#include "Core/Scope/EngineCycle.h"

class ePacketBuilder;
struct eStructDef;

// Downloads a capture into the link's scope store, and configures the camshafts' position sensing from the capture
// that is there.
class eScopeAnalysis
{
public:
    // Bits 0 and 1 of a mask are the intake camshafts, bits 2 and 3 the exhaust camshafts.
    static constexpr unsigned allCamshafts = 255;

    // The position settings of one camshaft in "vvt/timing", and their offset in the image.
    struct ePosition
    {
        const eStructDef* structure = nullptr;
        int location = 0;
    };

    // `camshaft` is the field's id: "intakeCam0".
    static std::optional<ePosition> findCamshaftPosition(const wxString& camshaft);

    // Tells the user of a failure, after which the store is empty.
    static bool downloadScope(eScopeMode mode);

    // Writes and sends the settings. Appends warnings and errors to `problems`, and what it found to `summary`.
    void analyseCamshafts(std::vector<wxString>& problems, wxString& summary, unsigned camshaftMask);

    // For developers: the times of a signal's edges to the trace, and the first cycle's edges, a byte a degree, to
    // "Developer/camshaftPattern.h" in the user's folder.
    static void traceSignalTimes(eScopeSignal signal);
    static bool exportCamshaftPattern(eScopeSignal signal);

private:
    struct eCamshaft;
    struct eOutcome;

    void analyseCamshaft(const eCamshaft& camshaft, eEngineCycle cycle, eOutcome& outcome) const;

    eSeenTeeth m_seenTeeth;
};
