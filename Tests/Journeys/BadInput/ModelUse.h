// What the program goes on to do with a model that bad input got into.
#pragma once

#include <string>

class eScopeData;

// The working image and the open project's path.
std::string configurationState();

// Checks that the working image is one that a device may be sent, and shows all of it as the panes would.
void useConfiguration();

// Reads the store as the graphs and lists would.
void useLog();

// What the store holds, and from which files.
std::string logState();

// As the scope pane and the camshaft analysis would.
void useCapture(const eScopeData& scope);

// The capture's header and samples, and its file.
std::string captureState(const eScopeData& scope);
