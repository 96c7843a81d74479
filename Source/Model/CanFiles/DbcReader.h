// The messages and signals of a DBC file: the text description of a CAN bus that other tools write. Only message
// (BO_) and signal (SG_) lines are read; the rest of the file is skipped.
#pragma once

#include "Common/Bytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <wx/string.h>

class eUnitMap;

enum eDbcMuxRole : int
{
    dbcPlainSignal = 0,
    dbcMultiplexor = 1, // "M"
    dbcMultiplexed = 2, // "m" and the multiplexor's value
};

// How the signal's bits are read (SIG_VALTYPE_): as an integer, or as an IEEE 754 number of 32 or 64 bits.
enum eDbcValueType : uint8_t
{
    dbcInteger = 0,
    dbcFloat32 = 1,
    dbcFloat64 = 2,
};

// The name and unit stay in the file's bytes, which their converter keeps, until someone asks for them: a car's
// file has thousands of signals, and most are never shown. The record is plain data, cheap to move and sort.
struct eDbcSignal
{
    wxString name() const;
    wxString unit() const;

    int muxRole = dbcPlainSignal;
    std::string_view nameBytes; // Windows-1252.
    std::string_view unitBytes; // ISO 8859-1, between the quotes as written: a backslash keeps the quote after it.
    bool isSigned = false;
    bool isMotorola = false;
    // The least significant bit: for Intel the DBC start bit (bit k in byte k / 8); for Motorola its position when
    // the eight data bytes are read as one big-endian number (bit 0 is bit 0 of byte 7).
    uint8_t startBit = 0;
    uint8_t bitCount = 0; // 1 to 64; the signal lies inside bits 0 to 63.
    double factor = 0;
    double offset = 0;
    double minimum = 0;
    double maximum = 0;
    int muxValue = 0;
    eDbcValueType valueType = dbcInteger; // From the file's SIG_VALTYPE_ lines.
};

// Bit 29 of the identifier marks an extended frame, whose 29-bit identifier is in bits 0 to 28.
constexpr uint32_t dbcExtendedFlag = 0x20000000;

// The name has no move of its own: the moves swap, so that sorting and growing the list copy no text.
struct eDbcMessage
{
    eDbcMessage() = default;
    eDbcMessage(const eDbcMessage&) = default;
    eDbcMessage& operator=(const eDbcMessage&) = default;
    eDbcMessage(eDbcMessage&& other) noexcept { swap(other); }
    eDbcMessage& operator=(eDbcMessage&& other) noexcept
    {
        swap(other);
        return *this;
    }
    void swap(eDbcMessage& other) noexcept;

    uint32_t id = 0;
    uint8_t dlc = 0;
    wxString name;
    std::vector<eDbcSignal> signals;
    // A signal is a multiplexor and multiplexed at once, or a multiplexed one depends on another multiplexor or on a
    // range of values (SG_MUL_VAL_). Its multiplexed signals are then left out.
    bool extendedMultiplexing = false;
};

// Why a channel cannot receive the signal as written, for the user; empty when it can.
wxString whyNotReceivable(const eDbcSignal& signal, const eDbcMessage& message);

class eDbcConverter
{
public:
    // Appends the file's messages and signals and sorts them. False when the file cannot be read; `failure` then
    // holds the text for the user and the list is unchanged.
    bool loadDbcFile(const wxString& path);
    void loadDbcText(eByteSpan text);

    // Messages by identifier (standard before extended), each one's signals by name in natural order; the pseudo
    // message that holds signals of no message is dropped.
    void finishLoad();

    // The converter to a CANX file of received frames (DbcToCanx.h). Reads the DBC file, loads the ".unitmap"
    // beside it, and writes the ".canx" beside it. The texts for the user, in order: a failure to read, the unit
    // map's load failure, what was left out, and "Failed to create file '...'." or the unit report.
    static std::vector<wxString> convertFile(const wxString& dbcPath);
    // Writes the messages, their units through the map, and gives the texts for the user from what was left out on.
    std::vector<wxString> saveCanx(const wxString& canxPath, eUnitMap& unitMap) const;

    // The signals' names and units point into the texts read, which copies of the converter share.
    std::vector<eDbcMessage> messages;

    // Messages and signals that were left out because the device could not receive them as written, one sentence
    // each, for the user. Grows with every read.
    std::vector<wxString> leftOut;
    wxString failure;

private:
    void readMessageLine(std::string_view line);
    void loadText(std::shared_ptr<const eBytes> text);
    void readSignalLine(std::string_view line);
    void readValueTypeLine(std::string_view line);
    void readMultiplexLine(std::string_view line);
    // Moves the signals gathered since the last message line into it, sorted.
    void closeMessage();
    void sortSignals(std::vector<eDbcSignal>& signals);
    void finish(bool sortEachMessage);
    // Applies the value types and multiplexing read after the signals, to the messages of the text just read.
    void applyAnnotations(size_t firstMessage);

    // A SIG_VALTYPE_ or SG_MUL_VAL_ line: the message's stored identifier, the signal, and what it says.
    struct eAnnotation
    {
        uint32_t messageId;
        std::string_view signal;
        eDbcValueType valueType = dbcInteger;
        bool isMultiplexLine = false; // SG_MUL_VAL_, which may name one value of the message's own multiplexor.
        std::string_view multiplexor;
        bool singleValue = false;
        uint64_t value = 0;
    };
    std::vector<eAnnotation> m_annotations;

    std::vector<std::shared_ptr<const eBytes>> m_texts;
    std::vector<eDbcSignal> m_pending;
    std::vector<size_t> m_order;
    std::wstring m_keys;
    std::vector<size_t> m_keyEnds;
    std::vector<std::wstring_view> m_keyViews;

    // Signals follow their message; after a message that was left out they are dropped with it.
    bool m_inLeftOutMessage = false;
};

// Reads one number at the cursor, sign, decimals and exponent included, and moves the cursor past it; 0 when there
// is none.
double parseDbcNumber(std::string_view& cursor);

// DBC files keep names in Windows-1252 and units in ISO 8859-1. A byte that has no character becomes U+FFFD.
wxString fromWindows1252(std::string_view bytes);
// Appends the characters of the bytes, and gives the length of their UTF-8 form.
size_t appendWindows1252(std::string_view bytes, std::wstring& text);
wxString fromLatin1(std::string_view bytes);
