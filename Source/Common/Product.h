// Which product this is, and how it was started.
#pragma once

#include "Common/Single.h"

#include <wx/string.h>

constexpr const wchar_t* theAppTitle = L"Halvorn VELLIX Client";
constexpr const wchar_t* theProductName = L"VELLIX";

constexpr int clientVersionMajor = 90;
constexpr int clientVersionMinor = 3;
constexpr int clientVersion = clientVersionMajor * 10 + clientVersionMinor;

// The newest firmware configuration that this client has a description of.
constexpr int newestFirmwareConfiguration = 90;

struct eProductFlags
{
    // From the command line.
    bool offline = false;       // "-offline"; also set when the description's log request cannot be built.
    bool developerMode = false; // "-dev"
    bool helpAuthoring = false; // "-help"
    bool dumpImages = false;    // "-savebinary"

    // What sets the sibling products apart. All off in this one.
    bool smallDeviceMode = false;
    bool internalLogDownload = false;
    bool keyboardElements = false; // The CAN keyboards and their buttons.
};

inline eSingle<eProductFlags> theProductFlags;

// The maker's web site: the setting "webAddress".
wxString getWebAddress();
