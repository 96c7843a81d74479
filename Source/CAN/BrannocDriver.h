#pragma once

#include "CAN/BrannocApi.h"

#include <memory>

class eDriverLibrary;

// The entry points of the Brannoc driver. Those of a driver that is not loaded answer `libraryLoadError`.
struct eBrannocDriver
{
    // Not loaded unless the library "BRANNOC" is there with all its functions.
    static eBrannocDriver load();

    template <class... Arguments>
    static int notLoaded(Arguments...)
    {
        return brannocStatus::libraryLoadError;
    }

    decltype(&BRANNOC_initialize) initialize = notLoaded;
    decltype(&BRANNOC_uninitialize) uninitialize = notLoaded;
    decltype(&BRANNOC_createLogFile) createLogFile = notLoaded;
    decltype(&BRANNOC_getVersion) getVersion = notLoaded;
    decltype(&BRANNOC_setSpeed) setSpeed = notLoaded;
    decltype(&BRANNOC_setParameter) setParameter = notLoaded;
    decltype(&BRANNOC_getParameter) getParameter = notLoaded;
    decltype(&BRANNOC_flush) flush = notLoaded;
    decltype(&BRANNOC_read) read = notLoaded;
    decltype(&BRANNOC_write) write = notLoaded;
    decltype(&BRANNOC_waitWriteFinish) waitWriteFinish = notLoaded;
    decltype(&BRANNOC_startBootloader) startBootloader = notLoaded;
    decltype(&BRANNOC_updateSoftware) updateSoftware = notLoaded;

    std::shared_ptr<eDriverLibrary> library;
};

const char* brannocStatusName(int status);
