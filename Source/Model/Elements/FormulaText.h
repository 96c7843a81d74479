#pragma once

#include "Model/Elements/ProgramOperation.h"

#include <wx/string.h>

struct eChannelDef;

// The one-line texts of numbers and logical functions, for the project tree and the editors.

wxString logicalOperationText(const eProgramOperation& operation);
wxString numberOperationText(const eProgramOperation& operation);

// "(p)  or  {(q) and (r)}"
wxString logicalFormula(eOperationView operations);

// "(x)  +  {(y) / (z)}"
wxString numberFormula(eOperationView operations);

// What stands before an operation of a number at the head of its group ("1 / "), and further on (" / ").
wxString numberOperationPrefix(const eProgramOperation& operation);
wxString numberOperationJoiner(const eProgramOperation& operation);

// "1.5s" for 150 hundredths.
wxString formatTime(uint16_t hundredths);

// The channel whose scale and unit the constants of an operation have. Constants and bits scale like "one".
const eChannelDef& scalingChannel(uint32_t operand);
