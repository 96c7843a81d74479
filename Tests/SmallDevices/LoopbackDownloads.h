// Downloads from a file server on this machine that the test fills.
#pragma once

#include "SmallDevice/Downloads.h"

#include "Support/LoopbackHttpServer.h"

struct eLoopbackDownloads
{
    eLoopbackHttpServer server;
    eCurlDownloader curl{2000, 3000}; // Connection and stall time-outs, in ms.
    eTSServerDownloads downloads{curl};

    // The server's address with the path after it.
    wxString at(const std::string& path) const { return server.address() + path; }
};
