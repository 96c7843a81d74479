#pragma once

#include <wx/string.h>

#include <cstdint>

// The text form of a channel reference: a constant, a channel, or one bit of a channel ("channel.item"). The empty text
// is the reference 2, "no operand".

// 0xC000, with the reason in `message`, when the text names nothing.
uint32_t parseChannelRef(const wxString& text, wxString* message = nullptr);

// 0xC000 when the text is no constant in range.
uint32_t parseConstantRef(const wxString& text);

// Searches the channels [first, end), then those of the elements, ignoring case. The second name of a channel is the
// one it has inside its scope in a project file.
uint32_t findChannelIdByName(const wxString& name, uint32_t first, uint32_t end, bool matchBitNames,
                             bool useSecondName);

wxString formatChannelRef(uint32_t reference, bool useSecondName, bool showUnnamed);

// The text that parseChannelRef reads back.
wxString channelRefToName(uint32_t reference, bool showUnnamed = true);
wxString formatChannelRefForFile(uint32_t reference, bool showUnnamed = true);

// The text for display.
wxString channelRefToLabel(uint32_t reference, bool showUnnamed = true);

// An operand of a number. Scale 0 is the raw value, 1 the value, 2 to 4 the value times 10, 100 and 1000.
wxString operandText(uint32_t reference, const wxString& noOperandText, int scale);

// A channel of a transmitted frame. Multiplier 0 is the raw value.
wxString txChannelText(uint32_t reference, int multiplier);

// Whether a channel's value differs from its raw value.
bool isScaledChannel(uint32_t reference);
