// The state of one project load: its messages, the paths that the upgrade steps renamed, and what can only be settled
// once the whole document has been read.
#pragma once

#include "Model/Log/LogRequestBlock.h"
#include "Model/Tables/MapTable.h"

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

class wxXmlNode;

struct ePathRename
{
    wxString oldPath;
    wxString newPath;
};

// What the user is told after a load that had messages.
struct eConversionReportText
{
    wxString title;
    wxString headline;
    wxString summary;
    wxString details;
};

class eProjectConversion
{
public:
    eProjectConversion(uint16_t projectMinimumClientVersion, uint16_t projectVersion);

    uint16_t projectMinimumClientVersion() const { return m_projectMinimumClientVersion; }
    uint16_t projectVersion() const { return m_projectVersion; }
    bool isUpgrade() const;
    bool isDowngrade() const;

    void addError(const wxString& text);
    void addNote(const wxString& text);
    // One "Error: " or "Note: " line for each message, in the order added; a message that is already there is not
    // added again.
    const wxString& report() const { return m_report; }
    unsigned errorCount() const { return m_errorCount; }
    unsigned noteCount() const { return m_noteCount; }
    // Shows nothing when there are no messages.
    void showReport() const;

    // An old path that ends in "/^" renames that one name; any other also renames the names below it.
    void addPathRename(const wxString& oldPath, const wxString& newPath);
    wxString applyPathRenames(const wxString& name) const;
    const std::vector<ePathRename>& pathRenames() const { return m_pathRenames; }

    // Channels are named in a project, and elements bring channels of their own, so names are looked up last.
    // The item, and the table of the axis, must live until then.
    void addPendingChannelRef(const eMapItem& item, eItemAddress location, const wxString& channelName);
    void addPendingTableChannels(eMapTableAxis axis, const wxString& channelName, const wxString& tableName);
    // For a table of the program: `headerPosition` is where the axis header lies in the program's region.
    void addPendingTableChannels(int headerPosition, const wxString& channelName, const wxString& tableName);
    void resolvePendingChannelRefs();
    void resolvePendingTableChannels();

    // For a reader that takes an element back: forgets what the element left pending.
    struct ePendingMark
    {
        size_t channelRefs;
        size_t axisRefs;
    };
    ePendingMark markPending() const { return {m_pendingChannelRefs.size(), m_pendingAxisRefs.size()}; }
    void dropPendingSince(const ePendingMark& mark)
    {
        m_pendingChannelRefs.resize(mark.channelRefs);
        m_pendingAxisRefs.resize(mark.axisRefs);
    }

    // The unit id of a text "quantity|unit"; 0 for no unit.
    uint16_t parseUnitRef(const wxString& text);

    void readChannelFrequencies(uint16_t channel, const wxXmlNode* node);
    // The channels that the project lists, by id.
    const std::map<uint16_t, eLogFrequencyPair>& channelFrequencies() const { return m_channelFrequencies; }

private:
    struct ePendingChannelRef
    {
        const eMapItem* item;
        eItemAddress location;
        wxString channelName;
    };

    struct ePendingAxisRef
    {
        std::optional<eMapTableAxis> axis; // None for a table of the program.
        int headerPosition;
        wxString channelName;
        wxString tableName;
    };

    wxString reportSummary() const;
    // False when the line is already in the report.
    bool addLine(const wxString& line);

    std::vector<ePendingChannelRef> m_pendingChannelRefs;
    std::vector<ePendingAxisRef> m_pendingAxisRefs;
    std::vector<ePathRename> m_pathRenames;
    std::map<uint16_t, eLogFrequencyPair> m_channelFrequencies;
    wxString m_report;
    std::set<wxString> m_lines;
    unsigned m_noteCount = 0;
    unsigned m_errorCount = 0;
    uint16_t m_projectMinimumClientVersion;
    uint16_t m_projectVersion;
};
