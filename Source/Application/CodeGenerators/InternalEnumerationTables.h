// The firmware's copy of the log description's enumerations: every item with its value, colour and text, and one
// descriptor per enumeration that locates its items and gives its default.
#pragma once

#include "Application/CodeGenerators/GeneratedText.h"

void writeInternalEnumerationTables(eGeneratedFile& file);
