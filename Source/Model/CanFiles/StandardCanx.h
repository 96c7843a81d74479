// CANX files written from fixed knowledge: the standard messages that a power distribution module broadcasts, as its
// "general" settings enable them, and a file of one empty message object for a CAN identifier.
#pragma once

#include <cstdint>
#include <wx/string.h>

class wxXmlNode;

// The device name by the base identifier that "general/exportBaseID" holds: "STRELL" ... "STRELL4".
wxString standardMessagesDeviceName(uint32_t baseId);

// The default file name of the standard-message export, from the image; empty when a setting is missing.
wxString standardMessagesDefaultName();

// False, writing nothing, when one of the six "general" settings is missing or the file cannot be written; `failure`
// then holds the text for the user.
bool saveStandardMessagesCanx(const wxString& path, const wxString& deviceName, wxString& failure);
bool saveSingleMobCanx(const wxString& path, const wxString& mobName, uint32_t canIdWord, uint8_t shift,
                       wxString& failure);

wxXmlNode* addCanxFrame(wxXmlNode* mob, uint8_t offset, const wxString& id, uint8_t frequency);
// A decimalPlaces of 255 is not written.
wxXmlNode* addCanxChannel(wxXmlNode* frame, const wxString& deviceName, const wxString& channelName, int byteOffset,
                          const wxString& unit, int bitCount, int bitPosition, int minimum, int maximum,
                          int16_t multiplier, int16_t divider, uint8_t decimalPlaces);
