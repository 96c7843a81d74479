// What the graph log keeps whether or not a desktop shows it, for as long as the main frame lives.
#pragma once

#include "Core/Communication.h"
#include "UI/Graphs/GraphTabs.h"

struct eGraphLogState
{
    bool graphLogShowDots = false; // Samples are drawn as dots instead of being joined.
};

inline eSingle<eGraphLogState> theGraphLogState;

struct eGraphObjects
{
    eSingleOwner<eGraphTabs> tabs{theGraphTabs};
    eSingleOwner<eGraphLogState> state{theGraphLogState};

    // A file is shown paused, also by a graph log that is opened after it.
    eSubscription logLoaded =
        theCommManager->logLoaded.subscribe([] { theCommManager->liveLog().liveLogging = false; });
};
