// The log files that a device has written to a flash drive, with what their headers tell.
#pragma once

#include <wx/string.h>

#include <vector>

struct eDriveLog
{
    int id = 0; // From 1, in the order of the names.
    wxString path;
    wxString date;
    wxString duration;
    wxString firmware;
    wxString size;

    // One text for each counter and header variable of the log map; empty where the file has nothing to tell.
    std::vector<wxString> counters;
    std::vector<wxString> variables;
};

// The readable logs in the root folder of the first removable drive that has any log files, the newest name first.
std::vector<eDriveLog> listDriveLogs();
