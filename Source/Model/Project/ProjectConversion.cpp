/*
 * Gathers what a project load has to say and what it must put off. Messages go through addLine,
 * which keeps the report free of repeats and the counters in step with it. Channel references are
 * queued by name while the document is read; the two resolve methods later pass each name through
 * the renames, look it up and write the result into the image. A name that cannot be resolved
 * there costs a note, not the load.
 */
#include "Model/Project/ProjectConversion.h"

#include "Common/Xml.h"
#include "Model/Channels/UnitRegistry.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/ModelEvents.h"

namespace
{

// "/" leads to a member and "." to a bit of a channel.
bool isPathBoundary(const wxString& rest)
{
    // Keeps a rename of "a/b" from catching "a/bc": the rest "c" is no boundary, while "", "/x"
    // and ".3" are.
    return rest.empty() || rest[0] == '/' || rest[0] == '.';
}

const char* pluralEnding(unsigned count)
{
    return count > 1 ? "s" : "";
}

}

eProjectConversion::eProjectConversion(uint16_t projectMinimumClientVersion, uint16_t projectVersion)
    : m_projectMinimumClientVersion(projectMinimumClientVersion), m_projectVersion(projectVersion)
{
}

bool eProjectConversion::isUpgrade() const
{
    return m_projectVersion < theMemoryMap->configurationVersion;
}

bool eProjectConversion::isDowngrade() const
{
    return m_projectVersion > theMemoryMap->configurationVersion;
}

bool eProjectConversion::addLine(const wxString& line)
{
    // The set does the search for duplicates; m_report alone keeps the order. The result lets
    // addError and addNote count a repeated message once.
    if (!m_lines.insert(line).second)
        return false;
    m_report << line << "\n";
    return true;
}

void eProjectConversion::addError(const wxString& text)
{
    if (addLine("Error: " + text))
        ++m_errorCount;
}

void eProjectConversion::addNote(const wxString& text)
{
    if (addLine("Note: " + text))
        ++m_noteCount;
}

wxString eProjectConversion::reportSummary() const
{
    // Equal versions are neither an upgrade nor a downgrade and read as "converted".
    const char* word = isDowngrade() ? "downgraded" : isUpgrade() ? "upgraded" : "converted";
    wxString summary = wxString::Format("This project has been %s from version %i.x to firmware configuration %i.x.\n",
                                        word, m_projectVersion, theMemoryMap->configurationVersion);
    if (isDowngrade())
        summary << "Some features of the loaded project were skipped because it's not available in your firmware "
                   "configuration.\n";
    if (m_errorCount > 0)
        summary << wxString::Format("\n - %i error%s", m_errorCount, pluralEnding(m_errorCount));
    if (m_noteCount > 0)
        summary << wxString::Format("\n - %i message%s", m_noteCount, pluralEnding(m_noteCount));
    return summary;
}

void eProjectConversion::showReport() const
{
    if (m_report.empty())
        return;
    theModelEvents->conversionReported.emit(eConversionReportText{
        "Project conversion report", "Project has been converted successfully.", reportSummary(), m_report});
}

void eProjectConversion::addPathRename(const wxString& oldPath, const wxString& newPath)
{
    m_pathRenames.push_back({oldPath, newPath});
}

wxString eProjectConversion::applyPathRenames(const wxString& name) const
{
    // A name that begins with a digit or a minus sign is a number in place of a channel, so no
    // rename may touch it.
    const bool isConstant = !name.empty() && (wxIsdigit(name[0]) || name[0] == '-');
    if (name.empty() || isConstant)
        return name;

    const wxString ownValue = "/^";
    wxString result = name;
    wxString part;
    // Renames run in the order they were added, each on the result of the one before. With a to b
    // and then b to c, "a/x" becomes "b/x" and ends as "c/x"; in the opposite order it would stop
    // at "b/x".
    for (const ePathRename& rename : m_pathRenames)
    {
        // `part` receives the old path without its "/^". An old path "a/b/^" thus renames "a/b"
        // but leaves "a/b/x" as it is.
        if (rename.oldPath.EndsWith(ownValue, &part))
        {
            if (result == part)
                result = rename.newPath;
        }
        else if (result.StartsWith(rename.oldPath, &part) && isPathBoundary(part))
        {
            result = rename.newPath + part;
        }
    }
    return result;
}

void eProjectConversion::addPendingChannelRef(const eMapItem& item, eItemAddress location, const wxString& channelName)
{
    m_pendingChannelRefs.push_back({&item, location, channelName});
}

void eProjectConversion::addPendingTableChannels(eMapTableAxis axis, const wxString& channelName,
                                                 const wxString& tableName)
{
    m_pendingAxisRefs.push_back({axis, 0, channelName, tableName});
}

void eProjectConversion::addPendingTableChannels(int headerPosition, const wxString& channelName,
                                                 const wxString& tableName)
{
    m_pendingAxisRefs.push_back({std::nullopt, headerPosition, channelName, tableName});
}

void eProjectConversion::resolvePendingChannelRefs()
{
    // The exchange empties the list before the loop starts, so an entry is settled once and a
    // second call has nothing to do.
    for (const ePendingChannelRef& pending : std::exchange(m_pendingChannelRefs, {}))
    {
        wxString message;
        uint32_t reference = parseChannelRef(applyPathRenames(pending.channelName), &message);
        // A name that leads nowhere is stored as `deleted`, so the value differs from one where no
        // channel was ever chosen.
        if (reference == channelRef::none)
        {
            addNote(message);
            reference = channelRef::deleted;
        }
        pending.item->setRawValue(getValuePointer(pending.location), static_cast<int32_t>(reference));
    }
}

void eProjectConversion::resolvePendingTableChannels()
{
    for (const ePendingAxisRef& pending : std::exchange(m_pendingAxisRefs, {}))
    {
        const wxString name = applyPathRenames(pending.channelName);
        // An axis that was passed in binds itself. A table of the program left only an offset,
        // from which the header's address is worked out here, at the time of writing.
        if (pending.axis)
        {
            pending.axis->bindChannelByName(name, *this, pending.tableName);
            continue;
        }
        uint8_t* header = getValuePointer(uberAddress(theUberBuffer->programRegion(), pending.headerPosition));
        eMapTableAxis::encodeChannelHeader(name, pending.tableName, *this, header);
    }
}

uint16_t eProjectConversion::parseUnitRef(const wxString& text)
{
    // Text without a bar gives 0 and no note, whereas an unknown unit gives 0 with a note. The
    // unit is looked up by what follows the first bar; the quantity before it is not compared.
    if (!text.Contains("|"))
        return 0;
    const wxString unitName = text.AfterFirst('|');
    const eUnitRef unit = theUnitRegistry->findUnitByXmlName(unitName);
    if (unit == unitNotFound)
    {
        addNote(wxString::Format("Unit '%s' not found.", unitName));
        return 0;
    }
    return theUnitRegistry->getUnitId(unit.quantity, unit.unit);
}

void eProjectConversion::readChannelFrequencies(uint16_t channel, const wxXmlNode* node)
{
    // The bound matters later: loadLoggedChannels uses these ids as indexes into a table of
    // channels. A channel read twice keeps the later rates.
    if (channel < maxChannels)
        m_channelFrequencies[channel] = {parseLogFrequencyText(getXmlAttr(node, L"base")),
                                         parseLogFrequencyText(getXmlAttr(node, L"custom"))};
}
