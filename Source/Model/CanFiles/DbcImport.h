// The signals of a DBC file as the import offers them: one row a signal, with the channel name proposed for it and
// the unit that the unit mapping rules give, and the received frames that the checked rows make.
#pragma once

#include "Model/CanFiles/DbcReader.h"
#include "Model/CanFiles/ReceiveImport.h"
#include "Model/CanFiles/UnitMap.h"

#include <functional>
#include <set>

struct eDbcRow
{
    int message = 0; // In the file's order of messages.
    int signal = 0;  // Within its message.
    wxString messageName;
    wxString signalName;
    wxString dbcUnit;
    wxString channelName;
    wxString channelUnit; // Empty when the unit does not resolve.
    bool unitResolved = false;
    eUnitMapResult unit;
    bool checked = false;

    bool nameDiffers() const { return channelName != signalName; }
    bool hasWarning() const { return nameDiffers() || !unitResolved; }
};

class eDbcImport
{
public:
    // Whether a project element or channel has the name already.
    using eNameCheck = std::function<bool(const wxString& name)>;

    // Names are checked against the project's elements and channels.
    explicit eDbcImport(eDbcConverter dbc);
    eDbcImport(eDbcConverter dbc, eNameCheck isNameTaken);

    const eDbcConverter& dbc() const { return m_dbc; }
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

private:
    void assignNames();
    bool isNameFree(const wxString& name) const;
    wxString makeUniqueChannelName(const wxString& name, bool only);

    eDbcConverter m_dbc;
    eNameCheck m_isNameTaken;
    std::vector<eDbcRow> m_rows;
    std::set<wxString> m_takenNames; // Of the rows named so far, in lower case.
};

// Builds the frames of the checked rows on the bus and imports them as the undo step "Load DBC File". The messages
// are the signals that were left out, then why nothing or not all was done.
eImportOutcome importDbcRows(const eDbcImport& import, uint8_t bus, std::unique_ptr<eCustomUndo> payload);
