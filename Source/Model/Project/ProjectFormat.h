// What the reader and the writer of project files agree on.
#pragma once

#include <cstdint>
#include <vector>

struct eMapScope;

constexpr const wchar_t* projectEntryName = L"project.vellix";
// The scope that holds the user-defined elements.
constexpr const wchar_t* elementsScopeName = L"custom";

// The ids of the channels in the scope's log group, class by class. Unused slots of the user's pools are left out.
std::vector<uint16_t> channelsOfScope(const eMapScope& scope);
