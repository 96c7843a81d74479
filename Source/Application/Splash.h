#pragma once

class wxWindow;

// Shows the program's picture with the client's version and, while one is connected, what the device
// says of itself. The window destroys itself; with a time of 0 it waits to be closed.
wxWindow* showSplash(int timeoutMs, wxWindow* parent);
