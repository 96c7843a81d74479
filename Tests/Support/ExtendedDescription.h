// For tests that need a few declarations of their own, or more room.
#pragma once

#include "Support/Sandbox.h"

// Loads the shipped description with further <struct> elements and further top-level <scope> elements.
void loadExtendedDescription(const eSandbox& sandbox, std::string_view structs, std::string_view scopes);

// Loads the shipped description without its default tables: a unit whose uberBuffer has almost all of its 20480
// bytes free for elements.
void loadDescriptionWithoutTables(const eSandbox& sandbox);
