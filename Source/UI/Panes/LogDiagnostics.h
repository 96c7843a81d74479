#pragma once

#include "Common/Single.h"

class wxDC;
class wxRect;

// A box in the corner of the graph log that shows the memory use of the log, for developers and support.
class eLogDiagnostics
{
public:
    // Also traces the figures once for every five minutes of log time.
    void drawLogDiagnosticsIfEnabled(wxDC& dc, const wxRect& area);

private:
    int m_lastDiagnosticsPeriod = 0;
};

inline eSingle<eLogDiagnostics> theLogDiagnostics;
