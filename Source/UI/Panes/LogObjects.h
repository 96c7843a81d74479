#pragma once

// What the log panes share, for as long as the main frame lives.

#include "Common/Signal.h"
#include "Common/Single.h"
#include "Core/LogChannelSettings.h"
#include "UI/Panes/CustomLogGroups.h"
#include "UI/Panes/LogDiagnostics.h"

// What other panes ask of the graph log. It subscribes while it exists.
struct eGraphLogRequests
{
    // Adds a row with this channel reference to the current tab, unless the tab already shows it.
    eSignal<uint32_t> showChannelInGraphLog;
};

inline eSingle<eGraphLogRequests> theGraphLogRequests;

struct eLogObjects
{
    eSingleOwner<eLogChannelSettings> channelSettings{theLogChannelSettings};
    eSingleOwner<eCustomLogGroups> customGroups{theCustomLogGroups};
    eSingleOwner<eGraphLogRequests> graphLogRequests{theGraphLogRequests};
    eSingleOwner<eLogDiagnostics> diagnostics{theLogDiagnostics};
};
