/*
 * Resets the working image in order: the uberBuffer, the variables, the log frequencies and then
 * the tables. The log request is rebuilt last, because it is made from the frequencies that the
 * reset has just loaded.
 */
#include "Model/Image/Defaults.h"

#include "Common/ScopeExit.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Tables/TableBlocks.h"
#include "Protocol/PacketBuilder.h"

void loadDefaults(ePasswordReset password)
{
    loadDefaultValues(password);
    refreshLogRequests();
}

bool loadDefaultValues(ePasswordReset password)
{
    const eScopedValue busy{theMemoryMap->loadingDefaults, true};
    theUberBuffer->resetToDefaults();
    for (const eMapVariable& variable : theMemoryMap->variables)
        if (password == ePasswordReset::reset || !isPasswordVariable(variable))
            variable.resetToDefault();

    workingLogSettings().loadDefaultFrequencies();
    theMemoryMap->takeLayoutChanged();
    return layoutDefaultTables();
}

bool isPasswordVariable(const eMapItem& variable)
{
    return variable.id == L"passwordStr" || variable.id == L"passwordEnabled";
}

bool refreshLogRequests(const wxString& messagePrefix)
{
    const bool built = prepareLogRequestsToQARNO(workingLogSettings(), messagePrefix);
    ePacketBuilder unsent;
    // The write stands first so that it also runs when building failed; with `built` in front, the
    // && would skip it.
    return writeLogRequestRegions(workingLogSettings().request, unsent) && built;
}
