// Reading a CAN exchange file (".canx") for the import: its messages, frames and channels with the values that the
// import gives them, the inputs that the user chooses from, and the received frames that the choice makes.
#pragma once

#include "Model/CanFiles/ReceiveImport.h"

#include <functional>
#include <optional>
#include <vector>
#include <wx/string.h>

struct eCanxReadChannel
{
    wxString id;
    wxString details;
    wxString type; // As written; an unknown type reads as "u8".
    int byteOffset = 0;
    int bitPosition = 0;
    std::optional<int> bitCount;
    int multiplier = 1;
    int divider = 1; // 0 is read as 1.
    int offset = 0;  // In units of the last decimal place.
    int decimalPlaces = 0;
    wxString unit;
};

struct eCanxReadFrame
{
    wxString id;
    int offset = 0;
    std::vector<eCanxReadChannel> channels;
};

struct eCanxReadMessage
{
    wxString id;
    uint32_t canId = 0; // The base identifier, bit 29 for an extended one.
    int shift = 0;
    int width = 1;
    int childCount = 0; // Of any kind: one child names its frame by the message alone.
    std::vector<eCanxReadFrame> frames;
};

struct eCanxFile
{
    std::vector<eCanxReadMessage> messages;
    // "File ... load failure", "not valid", "Name too long": nothing may be imported.
    std::vector<wxString> failures;
    std::vector<wxString> warnings; // Names defined more than once.
};

eCanxFile readCanxFile(const wxString& path);
eCanxFile readCanxText(eByteSpan xml, const wxString& path);

// The CANX integer: decimal or "0x" hexadecimal, the whole text a signed 32-bit number, else `fallback`.
int parseCanxInt(const wxString& text, int fallback);

// One check box of the import dialog: one channel of the file.
struct eCanxInput
{
    int mob = 0;
    int frame = 0;
    int channel = 0;
    bool checked = false;
};

// The inputs of a file, in document order, and the frames that the checked ones make.
class eCanxImport
{
public:
    explicit eCanxImport(eCanxFile file);

    const eCanxFile& file() const { return m_file; }
    const std::vector<eCanxInput>& inputs() const { return m_inputs; }
    const eCanxReadChannel& channel(const eCanxInput& input) const;
    const eCanxReadFrame& frame(const eCanxInput& input) const;
    // The heading of an input's frame: the name that its received frame gets, and the frame's own label, if any.
    wxString frameLabel(const eCanxInput& input) const;
    // Whether a checked channel carries a unit that the unit registry does not know.
    bool anyCheckedUnitUnknown() const;
    void setChecked(size_t input, bool checked) { m_inputs.at(input).checked = checked; }
    bool hasSelection() const;

    // The first message's identifier, which the dialog shows as the base; 0 when there is none.
    uint32_t firstCanId() const;
    // "<multiple>" for more than one message.
    wxString mobName() const;

    // The frames of the checked inputs, each message moved by newBase - firstCanId(), on the bus. A frame whose
    // identifier leaves its range, and a channel that no received channel can carry, are left out with a sentence
    // in `skipped`.
    std::vector<eImportFrame> frames(uint32_t newBase, uint8_t bus, std::vector<wxString>& skipped) const;

private:
    // The message's `id`, followed by "+offset" when the message has more than one child.
    static wxString frameName(const eCanxReadMessage& message, const eCanxReadFrame& frame);
    // One input a channel, in document order.
    void loadCANXInputs();
    void loadCANXFrameInputs(int mob);
    // The frames of one message whose inputs start at `input`, which moves past them.
    void importCANXMob(const eCanxReadMessage& message, uint32_t delta, uint8_t bus,
                       std::vector<eCanxInput>::const_iterator& input, std::vector<eImportFrame>& result,
                       std::vector<wxString>& skipped) const;
    void importCANXChannels(const eCanxReadFrame& frame, std::vector<eCanxInput>::const_iterator& input,
                            eImportFrame& imported, std::vector<wxString>& leftOut) const;

    eCanxFile m_file;
    std::vector<eCanxInput> m_inputs;
};

// The received channel of a CANX channel; nothing when its bits do not fit one.
std::optional<eReceiveChannel> canxReceiveChannel(const eCanxReadChannel& channel);

// What the import dialog decides: the ticks of the inputs, the base identifier and the bus.
struct eCanxChoice
{
    eCanxImport& import;
    uint32_t baseId = 0;
    uint8_t bus = 0;
};

// Reads the file, lets `choose` (the dialog) decide, and imports the frames of the checked inputs as the undo step
// "Load CANX File". Its messages are the file's failures, or the frames and channels that were left out followed by
// why nothing or not all was done. `choose` answers false for Cancel; it is not called for a file that fails.
eImportOutcome loadCanxFile(const wxString& path, const std::function<bool(eCanxChoice&)>& choose,
                            std::unique_ptr<eCustomUndo> payload);

// loadCanxFile after its reading, in two halves. The first reads the image and changes nothing: a file's thousands of
// channels are built and merged on a thread of their own while the image stays as it is. The second applies the
// result.
struct eCanxMerge
{
    eMergedFrames merged;
    std::vector<wxString> skipped;
};
eCanxMerge mergeCanxChoice(const eCanxChoice& choice);
eImportOutcome applyCanxMerge(eCanxMerge merge, const eCanxImport& import, std::unique_ptr<eCustomUndo> payload);
