// The pinout page of the current device: the installed template filled with its keypads, buses and identity,
// written as "pinout.html" into the device's folder and shown in the browser.
#pragma once

#include "Model/Keypads/PinoutPage.h"

#include <functional>

// What the page shows now.
ePinoutValues currentPinoutValues();

// The client's version, with the build's kind unless it is a final build.
wxString getClientVersionText();

// Tells the user when the template cannot be read or the page cannot be written, and then opens nothing. Answers the
// path of the page written; empty on failure.
wxString writePinoutPage(const std::function<bool(const wxString&)>& openBrowser);
void writePinoutPage();
