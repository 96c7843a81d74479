#pragma once

#include <cstddef>
#include <optional>

class wxWindow;

// Lists the units on the bus. Gives the index in the device table of the one that the user confirms.
std::optional<size_t> showDeviceSelector(wxWindow* parent);
