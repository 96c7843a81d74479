// DBC files given as text, read as the import reads a file.
#pragma once

#include "Model/CanFiles/DbcReader.h"

#include <string>

eDbcConverter readDbc(const std::string& text);

// Imports every signal of the text as received frames on CAN1, as Select all and OK do. False when it was refused.
bool importDbcText(const std::string& text);
