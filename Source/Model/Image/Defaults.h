// Restores what the firmware description says, and keeps the image's log request in step with its log rates.
#pragma once

#include "Model/Image/MapItem.h"

enum class ePasswordReset
{
    keep,
    reset
};

// Resets the working image: variables, tables, elements and log rates. Nothing is sent.
void loadDefaults(ePasswordReset password = ePasswordReset::keep);
// The same without building the log request. False for a description whose tables do not fit the uberBuffer.
bool loadDefaultValues(ePasswordReset password);

// "ecu/passwordStr" and "ecu/passwordEnabled": they survive a reset, and are never saved in a project.
bool isPasswordVariable(const eMapItem& variable);

// Rebuilds the working image's log request from its frequency table, and stores it in the uberBuffer. Nothing is sent.
// Over a limit, it shows the prefix and the reason, and leaves an empty request.
bool refreshLogRequests(const wxString& messagePrefix = {});
