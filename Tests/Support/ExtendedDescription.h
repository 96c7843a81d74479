// For tests that need a few declarations of their own.
#pragma once

#include "Support/Sandbox.h"

// Loads the shipped description with further <struct> elements and further top-level <scope> elements.
void loadExtendedDescription(const eSandbox& sandbox, std::string_view structs, std::string_view scopes);
