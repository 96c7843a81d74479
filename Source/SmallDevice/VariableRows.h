// The variables of the active small device as the rows that its property grid shows and edits: what kind of row
// each entry gets, its limits and step, whether its rules show it and call it valid, and how an edited row goes
// back into the device's variables block and into the stream state.
#pragma once

#include "SmallDevice/ChannelList.h"

#include <vector>

class eTSDevice;

enum class eTSRowKind
{
    none, // An entry without a row: no text, or a type this client cannot show.
    category,
    integer,
    number, // A scaled value.
    canId,
    check,
    choice,
};

struct eTSChoice
{
    wxString label;
    int32_t value = 0;
};

struct eTSVariableRow
{
    eTSVariableEntry entry;
    eTSRowKind kind = eTSRowKind::none;
    wxString name; // "p%i": unique, where labels may repeat.
    wxString label;
    wxString units;
    int32_t raw = 0;     // What integer, choice, check and CAN id rows edit.
    float scaled = 0;    // What number rows edit.
    int64_t minimum = 0; // Integer rows: in the value's type, u32 limits unsigned.
    int64_t maximum = 0;
    double scaledMinimum = 0;
    double scaledMaximum = 0;
    double step = 1;
    int decimals = 0;
    std::vector<eTSChoice> choices;
    bool shown = true;
    bool valid = true;
};

// Is a CAN id by its semantic kind, and so never scaled.
bool isCanIdSemantic(uint8_t kind);
bool isIntegerType(uint8_t type);

// The text of the first `n` bytes of a fixed field, for traces: trailing zero bytes are dropped, a zero byte is written
// as a backslash and the digit 0, a backslash as two backslashes, and any other byte as the character of its code.
wxString escapeBytes(eByteSpan bytes, size_t n);

// A row's value as its grid row shows it, with its units: "25.5 %".
wxString rowValueText(const eTSVariableRow& row);

// The choices of enumeration table `table`, in entry order.
std::vector<eTSChoice> appendEnumerationChoices(const eTSDescriptor& descriptor, size_t table);

class eTSVariableRows
{
public:
    // Rebuilds the rows and the stream state from the device; false when the device is not ready. Warnings on
    // entries that get no row go to `notices`.
    bool build(eTSStreamState& state, eTSChannelList& channels, const eTSDevice& device,
               std::vector<wxString>& notices);
    // Re-derives visibility, validity and the stream state after a value changed; the channel list is rebuilt when
    // asked or when the active bank changed.
    void update(eTSStreamState& state, eTSChannelList& channels, const eTSDevice& device, bool rebuildChannels);
    // Writes row `index` as the user left it into the device and applies its semantic to the stream state.
    void applyEdit(size_t index, eTSStreamState& state, eTSChannelList& channels, eTSDevice& device);
    // The rows take the device's values again, as after its variables were put back.
    void reload(eTSStreamState& state, eTSChannelList& channels, const eTSDevice& device);
    // A keypad: one row, its node number in hexadecimal.
    void showKeypad(eTSStreamState& state, int nodeNumber);
    void clear() { m_rows.clear(); }

    std::vector<eTSVariableRow>& rows() { return m_rows; }
    const std::vector<eTSVariableRow>& rows() const { return m_rows; }

private:
    void applySemantic(eTSStreamState& state, const eTSVariableRow& row) const;
    void readRow(eTSVariableRow& row, const eTSDevice& device) const;

    std::vector<eTSVariableRow> m_rows;
};
