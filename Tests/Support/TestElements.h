// Makes user-defined elements without their dialogs. Each is one undo step, and is sent like any other.
#pragma once

#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Elements/ProgramAdapter.h"

// An operation of either block type, with its operands as the user would type them.
eProgramOperation makeOperation(uint8_t opcode, const wxString& a = {}, const wxString& b = {}, int32_t constant = 0);
eProgramOperation startingGroup(eProgramOperation operation);

// These are false when the element was refused.
// `method` 0 computes in integers, 1 in real numbers.
bool addNumber(const wxString& name, const eProgramOperations& operations = {}, uint8_t format = 1, uint8_t method = 1);
bool addLogical(const wxString& name, const eProgramOperations& operations = {});
bool addTableBlock(const wxString& name, const wxString& xChannel, const wxString& yChannel);
// Periodic, on CAN1.
bool addTransmitFrame(const wxString& name, uint32_t canId, const wxString& firstChannel = {}, uint8_t frequency = 10);
bool addGroup(const wxString& name);
// A group with one logical element in it, the first of the programs.
bool addGroupWithAMember();

// One list of 16-bit channels for each sub-frame.
bool addReceiveFrame(const wxString& name, const std::vector<std::vector<wxString>>& subFrames);

// Adds groups and numbers until not even the smallest element fits.
void fillUberBuffer();

// The project tree, a row a line: "name: formula", with members indented.
std::vector<std::string> projectTreeText();
