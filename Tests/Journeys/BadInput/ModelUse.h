// What the program goes on to do with a model that bad input got into.
#pragma once

#include <string>

// The working image and the open project's path.
std::string configurationState();

// Checks that the working image is one that a device may be sent, and shows all of it as the panes would.
void useConfiguration();

// Reads the store as the graphs and lists would.
void useLog();
