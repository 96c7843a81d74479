// When a log began, as the lists of logs show it: shorter the nearer it is to today.
#pragma once

#include "Core/InternalLogs/InternalLogDirectory.h"

class wxDateTime;

// From a name like "20230105_0930.vellixlog". What the name does not give is that of 1 January 2000, 1:01.
wxString formatDriveLogDate(const wxString& fileName, const wxDateTime& today);

wxString formatInternalLogDate(const eLogStartTime& time, const wxDateTime& today);
