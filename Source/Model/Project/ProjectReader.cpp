// Applies a project document to the working image.
#include "Common/Numbers.h"
#include "Common/ScopeExit.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/Defaults.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/ValueXml.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Project/ProjectDocument.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Project/ProjectFormat.h"
#include "Model/Project/ProjectXml.h"
#include "Model/Tables/TableBlocks.h"
#include "Model/Upgrade/ProjectUpgrader.h"

#include <wx/stopwatch.h>

namespace
{

using eChannelFrequencyTable = decltype(eLogRequestBlock::channelFrequencies);

// An older project is expected to hold names that no longer exist.
void noteUnknownName(eProjectConversion& conversion, const wxString& format, const wxString& id)
{
    // With equal versions or in a downgrade the name should have been known, so the user is told;
    // in an upgrade it is dropped silently.
    if (!conversion.isUpgrade())
        conversion.addNote(wxString::Format(format, id));
}

// The settings of a scope that the firmware lacks are lost, also in an upgrade; its channels' log rates are expected
// to go.
bool holdsStoredValues(const wxXmlNode& scope)
{
    bool holds = false;
    forEachStoredValue(scope, {}, [&](const wxXmlNode&, const wxString&) { holds = true; });
    return holds;
}

// Reads the children of one scope element.
class eScopeReader
{
public:
    // Names are stored in lower case, as readChannel looks them up. A multimap keeps equal keys in
    // the order they were inserted, so channels that share a name stay in the order
    // channelsOfScope gave them, on which readChannel relies.
    eScopeReader(const eMapScope& scope, eProjectConversion& conversion) : m_scope{scope}, m_conversion{conversion}
    {
        for (const uint16_t id : channelsOfScope(scope))
            m_channelIds.emplace(formatChannelRefForFile(id).Lower(), id);
    }

    void readScopeValues(const wxXmlNode& scopeNode)
    {
        // Nodes of other kinds are passed over without a note.
        for (const wxXmlNode* node : xmlChildren(&scopeNode))
        {
            const wxString id = getXmlAttr(node, L"id", L"undefined param");
            if (node->GetName() == L"variable")
                readVariable(*node, id);
            else if (node->GetName() == L"arrayVariable")
                readArray(*node, id);
            else if (node->GetName() == L"table")
                readTable(*node, id);
            else if (node->GetName() == L"channel")
                readChannel(*node, id);
        }
    }

private:
    void readVariable(const wxXmlNode& node, const wxString& id)
    {
        const int index = theMemoryMap->findVarIndexInScope(m_scope, id);
        if (index < 0)
            return noteUnknownName(m_conversion, "Variable '%s' not found. Skipped.", id);
        readValueXml(theMemoryMap->variables[index], node, {}, m_conversion);
    }

    void readArray(const wxXmlNode& node, const wxString& id)
    {
        // The elements of an array are separate variables in a row, named by index: for "gain" the
        // search is for "gain0", and element i is then `first + i`.
        const int first = theMemoryMap->findVarIndexInScope(m_scope, id + "0");
        if (first < 0)
            return noteUnknownName(m_conversion, "Array variable '%s' not found. Skipped.", id);
        const std::vector<wxXmlNode*> items = xmlChildren(&node, "item");
        // The shorter side decides. With 8 items in the file and 6 in the firmware, the last 2
        // items are ignored; with 4 items in the file, elements 4 and 5 keep the value they had.
        const int count = std::min<int>(theMemoryMap->variables[first].count, items.size());
        for (int i = 0; i < count; ++i)
            readValueXml(theMemoryMap->variables[first + i], *items[i], {}, m_conversion);
    }

    void readTable(const wxXmlNode& node, const wxString& id)
    {
        const int first = theMemoryMap->findTableIndexInScope(m_scope, id);
        if (first < 0)
            return noteUnknownName(m_conversion, "Table '%s' not found. Skipped.", id);
        // A table without "sub" is its first part. The range test keeps `first + sub` from running
        // into the next table, and its note is given in an upgrade too.
        const int sub = parseInt(getXmlAttr(&node, "sub"), 0);
        if (sub < 0 || sub >= theMemoryMap->tables[first].subCount)
            return m_conversion.addNote(wxString::Format("Table '%s' sub=%i is out of range. Skipped.", id, sub));
        readTableXml(theMemoryMap->tables[first + sub], node, m_conversion);
    }

    // Channels of elements can share a name; they are listed in the order of their ids.
    void readChannel(const wxXmlNode& node, const wxString& id)
    {
        // Each node uses up one channel of that name, except the last. With ids 210 and 214 under
        // one name, the first node goes to 210, which is erased, and the second to 214. A third
        // would go to 214 again and replace its rates.
        const auto [first, end] = m_channelIds.equal_range(id.Lower());
        if (first == end)
            return noteUnknownName(m_conversion, "Channel '%s' not found. Skipped.", id);
        m_conversion.readChannelFrequencies(first->second, &node);
        if (std::next(first) != end)
            m_channelIds.erase(first);
    }

    const eMapScope& m_scope;
    eProjectConversion& m_conversion;
    std::multimap<wxString, uint16_t> m_channelIds; // By lower-case name.
};

void readFirmwareScopes(const wxXmlNode& scopes, eProjectConversion& conversion)
{
    for (const wxXmlNode* node : xmlChildren(&scopes, "scope"))
    {
        const wxString name = getXmlAttr(node, "id", "undefined scope");
        const eMapScope* scope = theMemoryMap->findScope(name);
        if (!scope && (!conversion.isUpgrade() || holdsStoredValues(*node)))
            conversion.addNote(wxString::Format("Scope '%s' not found. Skipped.", name));
        if (!scope)
            continue;
        // The elements' scope is left to readElements, because its channels have no names until
        // the elements exist. A missing scope is still reported above, whichever it is.
        if (name != elementsScopeName)
            eScopeReader{*scope, conversion}.readScopeValues(*node);
    }
}

void readElements(const wxXmlNode& scopes, eProjectConversion& conversion)
{
    const eMapScope* scope = theMemoryMap->findScope(elementsScopeName);
    for (const wxXmlNode* node : xmlChildren(&scopes, "scope"))
    {
        if (!scope || getXmlAttr(node, "id") != elementsScopeName)
            continue;
        theAdapterRegistry->readXml(node, conversion);
        // This gives the elements' channels their names, under which their log rates are stored.
        theUberBuffer->postOpenProject();
        // The reader collects the channel names in its constructor, so it must be made after the
        // elements have been read and named, not before the loop.
        eScopeReader{*scope, conversion}.readScopeValues(*node);
    }
}

// Tables, elements and the log request share one buffer. Whatever fitted when it was saved must fit again, so nothing
// may keep its default size while something else grows.
void readScopes(const wxXmlNode& scopes, eProjectConversion& conversion)
{
    // With logging off, the log request leaves as much of the shared buffer as it can to tables
    // and elements. loadLoggedChannels sets the rates again afterwards.
    workingLogSettings().channelFrequencies.fill(notLogged);
    refreshLogRequests();

    // A full copy, taken after the upgrade, so it holds the path renames that the second pass
    // needs as well.
    const eProjectConversion beforeReading = conversion;
    readFirmwareScopes(scopes, conversion);
    if (conversion.errorCount() > beforeReading.errorCount())
    {
        // A table that found no room may find it now that the later ones have shrunk.
        conversion = beforeReading;
        // Going back to the copy drops the messages and pending references of the first pass,
        // which would otherwise appear twice. The image is not put back: the sizes reached in the
        // first pass are what makes room now. Errors of this second pass stay in the report, and
        // there is no third.
        readFirmwareScopes(scopes, conversion);
    }
    readElements(scopes, conversion);

    theUberBuffer->postOpenProject();
    // Must wait until here, since a table or variable read early may name a channel that an
    // element brought later.
    conversion.resolvePendingChannelRefs();
    conversion.resolvePendingTableChannels();
}

// For rates that do not all fit: listed channels win over defaults, and lower ids over higher ones.
// Returns the number of checks made.
int logAsManyAsFit(const eChannelFrequencyTable& wanted, eProjectConversion& conversion)
{
    eLogRequestBlock& settings = workingLogSettings();
    settings.channelFrequencies.fill(notLogged);
    int checks = 0;
    for (const bool isListed : {true, false})
    {
        // Channels are added one at a time to those already accepted. One that breaks the limits
        // is switched off again and the loop goes on: if ids 1 and 2 fit and 3 does not, 4 is
        // still tried and may fit.
        for (uint16_t id = 0; id < maxChannels; ++id)
        {
            // Lets a channel through in just one of the two passes: the first takes those that the
            // project lists, the second those that have a rate by default alone.
            if (wanted[id] == notLogged || conversion.channelFrequencies().contains(id) != isListed)
                continue;
            settings.channelFrequencies[id] = wanted[id];
            ++checks;
            if (checkLogRequestLimits(settings))
                continue;
            settings.channelFrequencies[id] = notLogged;
            const char* note = isListed ? "Logging of channel '%s' has been disabled."
                                        : "Logging of channel '%s' has not been enabled.";
            conversion.addNote(wxString::Format(note, channelRefToName(id)));
        }
    }
    return checks;
}

void loadLoggedChannels(const eChannelFrequencyTable& defaults, eProjectConversion& conversion)
{
    const wxStopWatch watch;
    // Starts from the defaults and lays the project's rates over them, so a channel that the
    // project does not list keeps its default rate.
    eChannelFrequencyTable wanted = defaults;
    for (const auto& [id, frequencies] : conversion.channelFrequencies())
        wanted[id] = frequencies;

    // The whole table is tried first, which costs a single check. The slow way, with one more
    // check for each channel that is to be logged, is taken if that fails.
    int checks = 1;
    workingLogSettings().channelFrequencies = wanted;
    if (!checkLogRequestLimits(workingLogSettings()))
        checks += logAsManyAsFit(wanted, conversion);
    // Needed after both ways, since they write the rates straight into the working settings.
    refreshLogRequests();
    debugTrace("loadLoggedChannels: total:%.3f s, %i checks\n", watch.Time() / 1000.0, checks);
}

// The old image goes back first, so that the two calls after it work on the old contents.
void restoreWorkingImage(const eConfigImage& image)
{
    theMemoryMap->workingImage = image;
    theUberBuffer->postOpenProject();
    unpackTables();
}

}

bool applyProjectDocument(eProjectDocument& document, eConversionReport report)
{
    // A null result stands for a document without XML as well as for one without "scopes". The
    // check below then returns before the model is touched.
    wxXmlNode* scopes = document.xml ? findXmlChild(document.xml->GetRoot(), "scopes") : nullptr;
    wxCHECK_MSG(scopes, false, "The document was not read, or was refused.");

    const eScopedValue busy{theMemoryMap->applyingProject, true};
    // Copied before the first change, so that a refusal further down can undo the whole load.
    const auto previousImage = std::make_unique<eConfigImage>(theMemoryMap->workingImage);
    eProjectConversion conversion{document.minimumClientVersion, document.version};
    // Works on the nodes that are read below, and must therefore come before them.
    eProjectUpgrader::upgrade(conversion, scopes, theMemoryMap->configurationVersion);

    // What the project does not mention ends up at its default, not at the value of the project
    // that was open before.
    loadDefaults(ePasswordReset::keep);
    // A copy, not a reference: readScopes clears these rates in the working image, and
    // loadLoggedChannels needs them afterwards.
    const eChannelFrequencyTable defaultFrequencies = workingLogSettings().channelFrequencies;
    readScopes(*scopes, conversion);
    loadLoggedChannels(defaultFrequencies, conversion);

    // Comes after reading, when the new contents are already in the working image, so a refusal
    // has to put the old image back.
    if (!theAdapterRegistry->checkKeyboardFirmware(theMemoryMap->configurationVersion))
    {
        restoreWorkingImage(*previousImage);
        return false;
    }

    // Nothing below can refuse the project any more. A refused load therefore leaves the project
    // path alone and shows no conversion report.
    theMemoryMap->setProjectPath(document.path);
    if (report == eConversionReport::shown)
        conversion.showReport();
    checkUnpackTables();
    return true;
}

bool loadProject(const wxString& path, eConversionReport report)
{
    eProjectDocument document;
    // A document that was refused while reading is never applied, so the working image stays as it
    // was.
    return readProjectDocument(document, path) && applyProjectDocument(document, report);
}
