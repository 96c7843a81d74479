// What the model tells the windows. It knows none of them; they subscribe.
#pragma once

#include "Common/Signal.h"
#include "Common/Single.h"

struct eConversionReportText;

struct eModelEvents
{
    // Every pointer to an item, table, tree node or channel definition dies between these two.
    eSignal<> descriptionClosing;
    eSignal<> descriptionLoaded;
    // The help system's turn to read its documents, at the end of a load.
    eSignal<> helpWanted;

    eSignal<> projectPathChanged;
    // A project was opened with errors or notes, which the user should read before going on.
    eSignal<const eConversionReportText&> conversionReported;
    // Values were edited; the panes may catch up at their next tick.
    eSignal<> dataChanged;
    // The image changed as a whole: the panes refresh their values and are rebuilt.
    eSignal<> imageReplaced;
    // Log rates changed, or moved to other channels.
    eSignal<> logFrequenciesChanged;
};

inline eSingle<eModelEvents> theModelEvents;
