// The signals of a DBC file as the import offers them: one row a signal, with the channel name proposed for it and
// the unit that the unit mapping rules give, and the received frames that the checked rows make.
#pragma once

#include "Model/CanFiles/DbcReader.h"
#include "Model/CanFiles/ReceiveImport.h"
#include "Model/CanFiles/UnitMap.h"

#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>

// What the unit mapping rules make of one DBC unit; the rows of that unit share it.
struct eDbcUnitTranslation
{
    bool resolved = false;
    eUnitMapResult unit;
    wxString channelUnit; // Empty when the unit does not resolve.
};

// The texts are those of the file: a row points into its import's messages, and keeps only a name it changed. Rows
// are small, as a car's file makes thousands of them.
struct eDbcRow
{
    int message = 0; // In the file's order of messages.
    int signal = 0;  // Within its message.
    const eDbcMessage* dbcMessage = nullptr;
    const eDbcSignal* dbcSignal = nullptr;
    const wxString* proposedName = nullptr;           // None when the channel takes the signal's name.
    const eDbcUnitTranslation* translation = nullptr; // None before the units are translated.
    bool checked = false;

    const wxString& messageName() const { return dbcMessage->name; }
    wxString signalName() const { return dbcSignal->name(); }
    wxString dbcUnit() const { return dbcSignal->unit(); }
    wxString channelName() const { return proposedName ? *proposedName : dbcSignal->name(); }
    bool nameDiffers() const { return proposedName != nullptr; }
    bool unitResolved() const { return translation && translation->resolved; }
    const eUnitMapResult& unit() const;
    const wxString& channelUnit() const;
    bool hasWarning() const { return nameDiffers() || !unitResolved(); }
};

class eDbcImport
{
public:
    // Whether a project element or channel has the name already.
    using eNameCheck = std::function<bool(std::wstring_view name)>;

    // Names are checked against the project's elements and channels.
    explicit eDbcImport(eDbcConverter dbc);
    eDbcImport(eDbcConverter dbc, eNameCheck isNameTaken);
    // The rows point into the messages.
    eDbcImport(const eDbcImport&) = delete;
    eDbcImport& operator=(const eDbcImport&) = delete;

    const eDbcConverter& dbc() const { return m_dbc; }
    // What the file holds and no channel can: the reader's sentences, then one for each signal that gets no row
    // (64-bit numbers, floats of another width), in the order of the file.
    const std::vector<wxString>& leftOut() const { return m_leftOut; }
    std::vector<eDbcRow>& rows() { return m_rows; }
    const std::vector<eDbcRow>& rows() const { return m_rows; }
    const eDbcSignal& signal(const eDbcRow& row) const;

    // Sets each row's channel unit and whether it resolved, from the map.
    void translateUnits(eUnitMap& unitMap);

    bool hasSelection() const;

    // One frame for each message with a checked row. A multiplexed message becomes a compound frame: the multiplexor
    // is channel 0 of sub-frame 0, each multiplexed signal goes to the index of its value. Channels take the proposed
    // name, the mapped unit, factor x scale and offset x scale + the rule's offset.
    std::vector<eImportFrame> frames(uint8_t bus, std::vector<wxString>& skipped) const;

    // Letter case ignored, without copying the texts.
    struct eNoCaseHash
    {
        size_t operator()(std::wstring_view text) const;
    };
    struct eNoCaseEqual
    {
        bool operator()(std::wstring_view a, std::wstring_view b) const;
    };

private:
    void assignNames();
    // The frame of one message with a checked row; nothing, with the reason in `skipped`, when its identifier is out
    // of range.
    std::optional<eImportFrame> buildFrame(const eDbcMessage& message, std::span<const eDbcRow> rows, uint8_t bus,
                                           std::vector<wxString>& skipped) const;
    // Sub-frame 0 takes the multiplexor (when `multiplexed`) and the plain signals; an index takes the signals of
    // its value. True when the multiplexor went first into sub-frame 0.
    bool addSubFrameChannels(eImportSubFrame& sub, bool isIndex, uint16_t indexValue, bool multiplexed,
                             const eDbcMessage& message, std::span<const eDbcRow> rows,
                             std::vector<wxString>& skipped) const;

    eDbcConverter m_dbc;
    eNameCheck m_isNameTaken;
    std::vector<eDbcRow> m_rows;
    std::vector<wxString> m_leftOut;
    std::deque<wxString> m_proposedNames;
    std::deque<eDbcUnitTranslation> m_translations;
};

// Builds the frames of the checked rows on the bus and imports them as the undo step "Load DBC File". The messages
// are the signals that were left out, then why nothing or not all was done.
eImportOutcome importDbcRows(const eDbcImport& import, uint8_t bus, std::unique_ptr<eCustomUndo> payload);

// importDbcRows in two halves. The first reads the image and changes nothing: a file's thousands of frames are built
// and merged on a thread of their own while the image stays as it is. The second applies the result.
struct eDbcMerge
{
    eMergedFrames merged;
    std::vector<wxString> skipped;
};
eDbcMerge mergeDbcRows(const eDbcImport& import, uint8_t bus);
eImportOutcome applyDbcMerge(eDbcMerge merge, std::unique_ptr<eCustomUndo> payload);
