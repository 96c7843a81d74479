#include "ModelUse.h"

#include "Core/Communication.h"
#include "Core/Scope/EngineCycle.h"
#include "Core/Scope/ScopeData.h"

#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogStore.h"
#include "Model/Log/LogValueText.h"
#include "Model/Tables/TableBlocks.h"
#include "Support/Test.h"
#include "Support/TestElements.h"
#include "UI/Graphs/Scope/ScopeTrace.h"

std::string configurationState()
{
    const auto& bytes = theMemoryMap->workingImage.bytes;
    return std::string{reinterpret_cast<const char*>(bytes.data()), bytes.size()} +
           theMemoryMap->getProjectPath().utf8_string();
}

void useConfiguration()
{
    wxString error;
    EXPECT_TRUE(theUberBuffer->validateImage(theMemoryMap->workingImage.uberBuffer(), &error)) << error;
    EXPECT_EQ(unpackTables(), "");
    projectTreeText();
}

void useLog()
{
    theLogStore->setCursorTick(theLogStore->endTick() / 2);
    for (unsigned id = 0; id < maxChannels; ++id)
    {
        if (const eLogChannel* channel = theLogStore->channel(id))
        {
            channel->getMinMax();
            formatValueAtCursor(id);
        }
    }
    theLogStore->compareLaps({});
}

std::string logState()
{
    return testing::PrintToString(std::tuple{theLogStore->endTick(), theLogStore->numPages(),
                                             theLogStore->files().size(), theLogStore->bookmarks().size(),
                                             theCommManager->liveLog().isLogFileLoaded()});
}

void useCapture(const eScopeData& scope)
{
    const eScopeTrace trace{scope};
    trace.findCycle();
    trace.readout(trace.length() / 4, trace.length() / 2, trace.length() / 3);

    eSeenTeeth seen;
    if (const auto cycle = findEngineCycle(scope, seen))
    {
        const eAngles first = cycleEdgeAngles(scope, *cycle, eScopeSignal::SecondaryTrigger);
        const eAngles all = edgeAnglesToEnd(scope, *cycle, eScopeSignal::SecondaryTrigger);
        if (!first.empty())
            findStartTooth(first, first.size(), all, scope.header()[scopeHeader::teeth], seen);
    }
}

std::string captureState(const eScopeData& scope)
{
    const auto bytes = std::as_bytes(scope.samples());
    return std::string{scope.header().begin(), scope.header().end()} +
           std::string{reinterpret_cast<const char*>(bytes.data()), bytes.size()} + scope.path().utf8_string();
}
