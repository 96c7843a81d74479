/*
 * Fills, reads, checks and exports the XML help documents of the project structure's scopes.
 * Generation is a recursive walk: generateEntries opens a scope's document, the add methods look
 * items up by help key and append what is missing, and the document is saved when the next scope
 * opens or the walk ends. The walk's state (document, root, index, path) lives in members, so the
 * add methods do nothing until openScopeDocument has run. Reading goes through loadHelpDocument
 * and readEntryTexts, which the description load and the export share. The indexes hold raw
 * pointers into their document and must not outlive it.
 */
#include "Model/Help/HelpDatabase.h"

#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Paths.h"
#include "Common/Product.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Image/MemoryMap.h"
#include "Model/ModelEvents.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace
{
// Written into each new document and demanded by addEntry as an exact text match: a document with
// another version, or none, gets no entries.
constexpr const char* currentVersion = "2";

// generateEntries passes these top-level scopes by with all below them, so the walk makes no
// document for them.
bool isSkippedScope(const ePItem& scope)
{
    return scope.name == "Elements" || scope.name == "Resources";
}

wxString fileNameOf(const wxString& path)
{
    return wxFileName{path}.GetFullName();
}

}

// A whole document shows its file name in capitals, "Engine.xml" as "ENGINE.XML"; an entry with id
// "12" in scope "Engine" shows as "Engine 12".
wxString eDeadHelpEntry::label() const
{
    return wholeDocument ? key.Upper() : scopeName + " " + key;
}

namespace
{
// True for empty text too. A non-breaking space is not in the list and counts as content.
bool isBlank(const wxString& text)
{
    return text.find_first_not_of(L" \t\n\v\f\r") == wxString::npos;
}

// Removes blank text only from elements that have child elements. In <item> <bodyTD> </bodyTD>
// </item> the blanks beside bodyTD go, while the one inside it stays, since that is a text
// somebody wrote.
void dropIndentation(wxXmlNode* element)
{
    // This needs a pass of its own: the first indentation comes before the first child element, so
    // a single pass would meet it without knowing that elements follow.
    bool holdsElements = false;
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext())
        holdsElements = holdsElements || child->GetType() == wxXML_ELEMENT_NODE;
    for (wxXmlNode* child = element->GetChildren(); child;)
    {
        // Taken before the child may be deleted, as its link to the next sibling goes with it.
        wxXmlNode* next = child->GetNext();
        if (child->GetType() == wxXML_ELEMENT_NODE)
            dropIndentation(child);
        else if (holdsElements && child->GetType() == wxXML_TEXT_NODE && isBlank(child->GetContent()))
        {
            // RemoveChild only detaches the node; the delete must follow or the node leaks.
            element->RemoveChild(child);
            delete child;
        }
        child = next;
    }
}
}

// Null stands both for a file that cannot be read and for one that does not parse. A caller that
// must tell them apart checks for the file first, as openScopeDocument does.
std::unique_ptr<wxXmlDocument> loadHelpDocument(const wxString& path)
{
    const std::optional<eBytes> bytes = tryReadFile(path);
    return bytes ? parseHelpDocument(*bytes) : nullptr;
}

std::unique_ptr<wxXmlDocument> parseHelpDocument(eByteSpan bytes)
{
    // Without this flag the parser drops text nodes of white space alone, and a body that is only
    // blanks would be lost before dropIndentation can tell it from indentation.
    std::unique_ptr<wxXmlDocument> document = parseXml(bytes, wxXMLDOC_KEEP_WHITESPACE_NODES);
    if (document)
        dropIndentation(document->GetRoot());
    return document;
}

std::optional<eHelpEntryAddress> resolveHelpLink(const wxString& address, const wxString& contentFolder)
{
    constexpr size_t schemeLength = 7; // "help://"
    if (!address.StartsWith("help"))
        return std::nullopt;
    const wxString rest = address.Mid(schemeLength);
    const int slash = rest.Find('/');
    if (slash == wxNOT_FOUND)
        return std::nullopt;
    const wxString scope = rest.Left(slash);
    // The scope comes from a page, and must not lead out of the content folder.
    if (scope.empty() || safePathComponent(scope) != scope)
        return std::nullopt;
    return eHelpEntryAddress{joinPath(contentFolder, scope + ".xml"), rest.Mid(slash + 1)};
}

// Unknown is kept apart from NotEdited, so an entry that lacks the attribute is not taken for an
// untouched default.
eHelpState helpStateOf(const wxXmlNode* entry)
{
    const wxString edited = getXmlAttr(entry, "edited");
    if (edited.empty())
        return eHelpState::Unknown;
    return parseInt(edited, 0) == 1 ? eHelpState::Edited : eHelpState::NotEdited;
}

std::map<wxString, wxXmlNode*> indexHelpEntries(const wxXmlNode* root)
{
    std::map<wxString, wxXmlNode*> entries;
    // try_emplace keeps the first of two equal ids, which is also the one findEntryById returns.
    // Children without an id share the empty key.
    for (wxXmlNode* child : xmlChildren(root))
        entries.try_emplace(child->GetAttribute("id"), child);
    return entries;
}

// What each kind of item gets in a new entry, and what an upgrade completes.
struct eHelpDatabase::eEntryKind
{
    enum class eDefaults
    {
        none,
        channelEnum,
        variableEnum,
        axes
    };

    const char* body;
    eDefaults defaults;
};

namespace
{
using eKind = eHelpDatabase::eEntryKind;
}

struct eEntryKinds
{
    static constexpr eHelpDatabase::eEntryKind channel{"\nThis is a channel\n", eKind::eDefaults::channelEnum};
    static constexpr eHelpDatabase::eEntryKind variable{"\nThis is a variable\n", eKind::eDefaults::variableEnum};
    static constexpr eHelpDatabase::eEntryKind table{"\nThis is a table \n", eKind::eDefaults::axes};
    static constexpr eHelpDatabase::eEntryKind group{"\nThis is a group \n", eKind::eDefaults::none};
    static constexpr eHelpDatabase::eEntryKind structure{"\nThis is a structure \n", eKind::eDefaults::none};
};

namespace
{
// The list of named values belonging to a channel or variable, or null for other kinds of item.
// The result points into shared data and is not the caller's to free.
const eParamList* enumerationOf(const ePItem& item)
{
    if (const auto* channel = dynamic_cast<const ePChannel*>(&item))
        return theLogMap->getChannelDef(channel->channel).getLogParamList();
    if (const auto* variable = dynamic_cast<const ePProperty*>(&item))
    {
        // An override counts only when it is a valid index: with 10 lists, 9 is used, while -1 and
        // 10 fall through to the variable's own list.
        if (variable->paramListOverride && *variable->paramListOverride >= 0 &&
            *variable->paramListOverride < std::ssize(theMemoryMap->paramLists))
            return &theMemoryMap->paramLists[*variable->paramListOverride];
        return variable->item->getParamList();
    }
    return nullptr;
}

// The "defaults" element of a new entry, or of one that an upgrade completes.
wxXmlNode* makeDefaults(const ePItem& item, eKind::eDefaults kind, const eHelpDatabase& database)
{
    auto* defaults = addXmlChild(nullptr, "defaults");
    const eParamList* list = enumerationOf(item);
    // With no list the element is still made, with an empty text. Only new entries come here that
    // way; an upgrade asks for an enumeration first.
    const wxString enumName = list ? list->name : wxString{};
    switch (kind)
    {
    case eKind::eDefaults::channelEnum:
        addXmlChild(defaults, "ChannelEnum", {{"type", "1"}, {"text", enumName}});
        break;
    case eKind::eDefaults::variableEnum:
        addXmlChild(defaults, "VariableEnum", {{"type", "0"}, {"text", enumName}});
        break;
    case eKind::eDefaults::axes:
        // The cast is unchecked, so the axes kind may be used for tables alone; addTableEntry is
        // the one method that passes it.
        addXmlChild(defaults, "AxesDescription",
                    {{"type", "2"}, {"text", database.makeAxesText(static_cast<const ePTable&>(item))}});
        break;
    case eKind::eDefaults::none: break;
    }
    return defaults;
}
}

eHelpDatabase::eHelpDatabase() : authoringMode(theProductFlags && theProductFlags->helpAuthoring)
{
    setResourceFolders();
    m_helpWanted = theModelEvents->helpWanted.subscribe([this] {
        // Completing the documents comes first, so that the load which follows reads the completed
        // ones.
        if (authoringMode)
            buildEnumHelp();
        loadEnumDocuments();
    });
    // The bytes kept for later parsing belong to the description being closed, and must not supply
    // texts to the next one.
    m_descriptionClosing = theModelEvents->descriptionClosing.subscribe([this] { m_readDocuments.clear(); });
}

eHelpDatabase::~eHelpDatabase() = default;

void eHelpDatabase::setResourceFolders(const wxString& helpRoot)
{
    const wxString root = helpRoot.empty() ? resourcePath("Help") : helpRoot;
    m_contentFolder = joinPath(root, "Content");
    m_htmlFolder = joinPath(root, "HTML");
    // An empty path makes addEntry and saveScopeDocument do nothing, so a document still open from
    // the old folder is not written after the switch.
    m_documentPath.clear();
}

wxString eHelpDatabase::variableEnumPath() const
{
    return joinPath(m_contentFolder, "variableEnum.xml");
}

wxString eHelpDatabase::channelEnumPath() const
{
    return joinPath(m_contentFolder, "channelEnum.xml");
}

// An unsuitable id is altered into a usable file name here, whereas resolveHelpLink refuses a
// scope that safePathComponent would change.
wxString eHelpDatabase::scopeDocumentPath(const wxString& scopeId) const
{
    return joinPath(m_contentFolder, safePathComponent(scopeId) + ".xml");
}

// Accepts null, so the result of findXmlChild can be passed on unchecked. Text after the first
// text or CDATA node is not returned.
wxString eHelpDatabase::elementText(const wxXmlNode* element)
{
    for (const wxXmlNode* child = element ? element->GetChildren() : nullptr; child; child = child->GetNext())
    {
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            return child->GetContent();
    }
    return {};
}

// Replaces the same node that elementText reads, so a text that was set is the text read back. The
// node name matters only when a node has to be made; the element must not be null and takes
// ownership of that node.
void eHelpDatabase::setElementText(wxXmlNode* element, const wxString& text, const wxString& nodeName)
{
    for (wxXmlNode* child = element->GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
        {
            child->SetContent(text);
            return;
        }
    }
    element->AddChild(new wxXmlNode{wxXML_TEXT_NODE, nodeName, text});
}

wxXmlNode* eHelpDatabase::findEntryById(const wxXmlNode* root, const wxString& id)
{
    for (wxXmlNode* child : xmlChildren(root))
    {
        if (child->GetAttribute("id") == id)
            return child;
    }
    return nullptr;
}

wxXmlNode* eHelpDatabase::findEntryByName(const wxXmlNode* root, const wxString& name)
{
    for (wxXmlNode* child : xmlChildren(root))
    {
        if (child->GetAttribute("name") == name)
            return child;
    }
    return nullptr;
}

// A failed write is only traced. The flag is cleared either way, so the next scope starts
// unchanged.
void eHelpDatabase::saveScopeDocument()
{
    if (m_scopeDocument && !m_documentPath.empty() && !saveXmlFile(*m_scopeDocument, m_documentPath))
        debugTrace("WARNING: the help document %s cannot be written.\n", m_documentPath);
    m_documentChanged = false;
}

// Each document is written once, after the walk has passed its scope.
void eHelpDatabase::finishScopeDocument()
{
    // Saving must come before openScopeDocument sets the new path, or the old content would go to
    // the new scope's file.
    if (m_documentChanged)
        saveScopeDocument();
    // The root and the index point into m_scopeDocument, which is about to be replaced or freed.
    // Clearing them here leaves no pointer into a deleted tree.
    m_documentRoot = nullptr;
    m_entries.clear();
    m_skipScope = false;
}

// True only when a new document was made; false for an existing one as well as for one that does
// not parse. Generation uses the scope's own help file, an upgrade the file of the same name in
// UpdatedHelp.
bool eHelpDatabase::openScopeDocument(ePScope& scope)
{
    finishScopeDocument();
    m_documentPath = updating ? joinPath(m_contentFolder, "UpdatedHelp", fileNameOf(scope.helpFile)) : scope.helpFile;
    if (wxFileExists(m_documentPath))
    {
        m_scopeDocument = loadHelpDocument(m_documentPath);
        if (!m_scopeDocument)
        {
            // Nothing may be written over a document that does not parse.
            debugTrace("WARNING: the help document %s does not parse; its scope is left out.\n", m_documentPath);
            // The walk carries on below this scope regardless; the flag and the null root make
            // addEntry turn away the scope's items.
            m_skipScope = true;
            return false;
        }
        m_documentRoot = m_scopeDocument->GetRoot();
        m_entries = indexHelpEntries(m_documentRoot);
        const auto found = m_entries.find(scope.helpKey);
        // An existing entry keeps its texts, and an upgrade adds just a missing header. Outside an
        // upgrade a document without the scope's own entry is left without it.
        if (found != m_entries.end())
        {
            if (updating && !findXmlChild(found->second, "headerTD"))
            {
                found->second->AddChild(makeHeaderNode(scope.name));
                m_documentChanged = true;
            }
            scope.helpState = helpStateOf(found->second);
        }
        else if (updating)
        {
            auto* entry =
                addXmlChild(m_documentRoot, "item", {{"id", scope.helpKey}, {"edited", "0"}, {"name", scope.name}});
            entry->AddChild(makeHeaderNode(scope.name));
            setElementText(addXmlChild(entry, "bodyTD"), "\nThis is a scope \n", "english");
            m_entries.try_emplace(scope.helpKey, entry);
            m_documentChanged = true;
        }
        return false;
    }

    auto* root = addXmlChild(nullptr, "content", {{"version", currentVersion}});
    m_scopeDocument = std::make_unique<wxXmlDocument>();
    m_scopeDocument->SetRoot(root);
    m_documentRoot = root;
    auto* entry = addXmlChild(root, "item", {{"id", scope.helpKey}, {"edited", "0"}, {"name", scope.name}});
    auto* header = addXmlChild(entry, "headerTD");
    setElementText(header, makeDefaultHeader(scope.name), "headerEnglish");
    setElementText(addXmlChild(entry, "bodyTD"), "\nThis is a scope \n", "english");
    // Indexed at once, so that an item with the same key finds this entry instead of adding a
    // second.
    m_entries.try_emplace(scope.helpKey, entry);
    m_documentChanged = true;
    return true;
}

// Returns true only when a new entry was added. An entry already there keeps its body whatever it
// says, and gives the item its help state.
bool eHelpDatabase::addEntry(ePItem& item, const eEntryKind& kind)
{
    if (!m_documentRoot || m_skipScope || m_documentPath.empty() ||
        m_documentRoot->GetAttribute("version") != currentVersion)
        return false;

    const eParamList* list = enumerationOf(item);
    const bool hasEnumeration = list != nullptr;
    if (const auto found = m_entries.find(item.helpKey); found != m_entries.end())
    {
        wxXmlNode* entry = found->second;
        item.helpState = helpStateOf(entry);
        if (updating)
        {
            if (!findXmlChild(entry, "headerTD"))
                entry->AddChild(makeHeaderNode(item.name));
            // Tables have axes to describe in any case; channels and variables need an
            // enumeration, and groups and structures never get the element.
            const bool wantsDefaults = kind.defaults == eEntryKind::eDefaults::axes ||
                                       (kind.defaults != eEntryKind::eDefaults::none && hasEnumeration);
            if (wantsDefaults && !findXmlChild(entry, "defaults"))
                entry->AddChild(makeDefaults(item, kind.defaults, *this));
            // Set for each entry found, even a complete one, so an upgraded document is rewritten
            // once any of its items was found.
            m_documentChanged = true;
        }
        return false;
    }

    auto* entry = addXmlChild(m_documentRoot, "item", {{"id", item.helpKey}, {"edited", "0"}, {"name", item.name}});
    entry->AddChild(makeHeaderNode(item.name));
    wxString body = kind.body;
    // The marker is the place in the body where the defaults are put in on reading. A channel
    // without a named enumeration keeps the bare "This is a channel".
    const bool marked = kind.defaults == eEntryKind::eDefaults::axes ||
                        (kind.defaults != eEntryKind::eDefaults::none && list && !list->name.empty());
    if (marked)
        body += helpDefaultMarker(1);
    if (kind.defaults == eEntryKind::eDefaults::axes)
    {
        wxString withMarker = body;
        // extractLinks works on the text it is given, so it has to run before the body is stored.
        // The element it returns is kept in the entry beside the body, where expandLinks gets at
        // it again.
        wxXmlNode* links = extractLinks(withMarker);
        setElementText(addXmlChild(entry, "bodyTD"), withMarker, "english");
        entry->AddChild(links);
    }
    else
        setElementText(addXmlChild(entry, "bodyTD"), body, "english");
    if (kind.defaults != eEntryKind::eDefaults::none)
        entry->AddChild(makeDefaults(item, kind.defaults, *this));
    // A later item of the same scope with the same key then meets this entry, and no id is written
    // twice.
    m_entries.try_emplace(item.helpKey, entry);
    m_documentChanged = true;
    return true;
}

bool eHelpDatabase::addChannelEntry(ePChannel& channel)
{
    return addEntry(channel, eEntryKinds::channel);
}

bool eHelpDatabase::addGroupEntry(ePGroup& group)
{
    return addEntry(group, eEntryKinds::group);
}

bool eHelpDatabase::addStructureEntry(ePStructure& structure)
{
    return addEntry(structure, eEntryKinds::structure);
}

bool eHelpDatabase::addTableEntry(ePTable& table)
{
    return addEntry(table, eEntryKinds::table);
}

bool eHelpDatabase::addVariableEntry(ePProperty& variable)
{
    return addEntry(variable, eEntryKinds::variable);
}

// Has to be started at the structure's root. Only there are documents opened and the last one
// saved; with any other parent the entries go into whatever document is open.
void eHelpDatabase::generateEntries(ePItem& parent)
{
    const bool atRoot = &parent == &theProjectStructure->root;
    for (const auto& child : parent.children)
    {
        ePItem& item = *child;
        if (auto* scope = dynamic_cast<ePScope*>(&item); scope && atRoot)
        {
            if (isSkippedScope(*scope))
                continue;
            // The path names what lies above the item being written. It is empty while the scope's
            // own entry is made and takes in the scope only afterwards. The scope is not popped,
            // as the next one clears the path.
            m_scopePath.clear();
            openScopeDocument(*scope);
            m_scopePath.emplace_back(scope->helpKey, scope->name);
            generateEntries(*scope);
            continue;
        }
        if (auto* channel = dynamic_cast<ePChannel*>(&item))
            addChannelEntry(*channel);
        else if (auto* table = dynamic_cast<ePTable*>(&item))
            addTableEntry(*table);
        else if (auto* variable = dynamic_cast<ePProperty*>(&item))
            addVariableEntry(*variable);
        else if (auto* structure = dynamic_cast<ePStructure*>(&item))
            addStructureEntry(*structure);
        else if (auto* group = dynamic_cast<ePGroup*>(&item))
            addGroupEntry(*group);
        else
            continue; // Masters, and plain entries, with all below them.
        // Pushed after the item's own entry is made and popped after its children, so an item
        // never stands in its own path.
        m_scopePath.emplace_back(item.helpKey, item.name);
        generateEntries(item);
        m_scopePath.pop_back();
    }
    if (atRoot)
    {
        // The last scope has no successor whose opening would save it.
        finishScopeDocument();
        m_scopeDocument.reset();
    }
}

// One index serves the whole subtree, so all items below must belong to the same document. An item
// without an entry gets the text "--", the separator between an empty header and an empty body.
void eHelpDatabase::loadItemHelpTexts(ePItem& item, const std::map<wxString, wxXmlNode*>& entries)
{
    eHelpEntryTexts texts;
    const auto found = entries.find(item.helpKey);
    readEntryTexts(texts, found == entries.end() ? nullptr : found->second, true);
    item.setHelpText(texts.header + "--" + texts.body);
    for (const auto& child : item.children)
        loadItemHelpTexts(*child, entries);
}

bool eHelpDatabase::readEntryFromFile(eHelpEntryTexts& texts, const wxString& path, const wxString& id,
                                      bool expand) const
{
    const std::unique_ptr<wxXmlDocument> document = loadHelpDocument(path);
    if (!document)
        return false;
    // Reset only once the document has parsed, which keeps the caller's texts on failure. An id
    // that is not found still returns true, with empty texts.
    texts = {};
    readEntryTexts(texts, findEntryById(document->GetRoot(), id), expand);
    return true;
}

// Fills in what the entry has and leaves the rest as it was: a null entry changes nothing, and an
// empty body leaves both body and defaults alone. Callers therefore pass fresh texts.
void eHelpDatabase::readEntryTexts(eHelpEntryTexts& texts, const wxXmlNode* entry, bool expand) const
{
    if (!entry)
        return;
    if (const wxString header = elementText(findXmlChild(entry, "headerTD")); !header.empty())
        texts.header = header;
    const wxString body = elementText(findXmlChild(entry, "bodyTD"));
    if (body.empty())
        return;
    texts.body = body;
    expandLinks(texts.body, entry);
    if (expand)
        texts.defaults = expandDefaults(texts.body, entry);
    else
    {
        // expandDefaults changes the text it is given. The copy takes those changes, so the
        // returned body keeps its markers while the joined default values are still delivered.
        wxString copy = texts.body;
        texts.defaults = expandDefaults(copy, entry);
    }
}

// Compares the documents with the loaded project structure and changes nothing on disk.
eDeadHelpEntries eHelpDatabase::collectDeadEntries() const
{
    eDeadHelpEntries dead;
    wxArrayString files;
    {
        // Silences wxWidgets' own messages while the folder is listed, for instance when it does
        // not exist.
        wxLogNull quiet;
        // Without wxDIR_DIRS the search stays in this folder, so the copies in UpdatedHelp are not
        // listed.
        wxDir::GetAllFiles(m_contentFolder, &files, "*.xml", wxDIR_FILES);
    }
    files.Sort();
    for (const wxString& path : files)
    {
        const wxString fileName = fileNameOf(path);
        if (fileName == "variableEnum.xml" || fileName == "channelEnum.xml")
            continue;
        const std::unique_ptr<wxXmlDocument> document = loadHelpDocument(path);
        if (!document)
        {
            dead.unreadableFiles.push_back(path);
            continue;
        }
        const wxXmlNode* root = document->GetRoot();
        // A document's scope entry has the file's base name as its id: in "Engine.xml" the entry
        // "Engine" gives the name to look up. The scope is sought by that name, not by the file
        // name.
        const wxString scopeName = getXmlAttr(findEntryById(root, fileName.BeforeLast('.')), "name");
        if (!theProjectStructure->findScope(scopeName))
        {
            // One line stands for the whole document; its entries are not listed one by one.
            dead.entries.push_back({fileName, scopeName, path, true});
            continue;
        }
        std::vector<ePItem*> ancestors;
        for (const wxXmlNode* entry : xmlChildren(root))
        {
            const wxString id = entry->GetAttribute("id");
            if (!theProjectStructure->findItem(scopeName, id, ancestors, true))
                dead.entries.push_back({id, scopeName, path, false});
        }
    }
    return dead;
}

// Static, so that it can serve as the exporter's lookup callback. The names are copied, and the
// result stays valid without the structure. None when no structure is loaded or the item is not
// found.
std::optional<eHelpLinkTarget> eHelpDatabase::findLinkTarget(const wxString& scope, const wxString& item)
{
    std::vector<ePItem*> ancestors;
    const ePItem* found = theProjectStructure ? theProjectStructure->findItem(scope, item, ancestors, true) : nullptr;
    if (!found)
        return std::nullopt;
    eHelpLinkTarget target{.name = found->name, .hasChildren = !found->children.empty()};
    for (const ePItem* ancestor : ancestors)
        target.ancestorNames.push_back(ancestor->name);
    return target;
}

namespace
{
// The item's own page and those of all below it: 1 for a leaf, 3 for a group of two leaves. It
// must count as exportBelow walks, or the progress total would not be reached.
int countPages(const ePItem& item)
{
    int pages = 1;
    for (const auto& child : item.children)
        pages += countPages(*child);
    return pages;
}
}

// Writes pages for everything below the root, but none for the root itself. If the HTML folder
// cannot be made, that folder is the only failure reported and no page is tried.
eHelpWriteReport eHelpDatabase::exportHtmlPages(const eHelpExportProgress& progress)
{
    eHelpWriteReport report;
    if (!createFolders(m_htmlFolder))
    {
        report.failedFiles.push_back(m_htmlFolder);
        return report;
    }
    m_exportDepth = 0;
    m_exportDone = 0;
    m_exportPages = 0;
    for (const auto& child : theProjectStructure->root.children)
        m_exportPages += countPages(*child);
    for (const auto& child : theProjectStructure->root.children)
    {
        if (report.cancelled)
            break;
        exportBelow(*child, m_htmlFolder, report, progress);
    }
    // Reached after a cancelled export too, so the parsed documents do not stay in memory and the
    // next export reads them afresh.
    m_exportDocuments.clear();
    return report;
}

// An item with children gets a folder, and its own page goes inside it. "Fuel" with the leaf
// "Pump" gives Fuel/Fuel.htm and Fuel/Pump.htm, both at depth 1; a leaf directly below the root is
// at depth 0.
void eHelpDatabase::exportBelow(ePItem& item, const wxString& folder, eHelpWriteReport& report,
                                const eHelpExportProgress& progress)
{
    wxString itemFolder = folder;
    const bool hasChildren = !item.children.empty();
    if (hasChildren)
    {
        itemFolder = joinPath(folder, helpPageFileName(item.name));
        // A folder that cannot be made is noted, and the pages meant for it are still tried, each
        // reporting its own failure.
        if (!createFolders(itemFolder))
            report.failedFiles.push_back(itemFolder);
        ++m_exportDepth;
    }
    exportHtmlPage(item, itemFolder, report);
    // Counts pages tried, while report.written counts those that were stored.
    ++m_exportDone;
    if (progress && !progress(m_exportDone, m_exportPages))
        report.cancelled = true;
    for (const auto& child : item.children)
    {
        // Leaves the loop rather than the method, so the depth is still lowered on the way up.
        if (report.cancelled)
            break;
        exportBelow(*child, itemFolder, report, progress);
    }
    if (hasChildren)
        --m_exportDepth;
}

void eHelpDatabase::exportHtmlPage(ePItem& item, const wxString& folder, eHelpWriteReport& report)
{
    // The place is taken before loading, so a document that cannot be loaded is remembered as null
    // and not tried again for each of its items. Their pages are still written, with empty texts.
    auto [cached, isNew] = m_exportDocuments.try_emplace(item.helpFile);
    if (isNew)
    {
        cached->second.document = loadHelpDocument(item.helpFile);
        if (cached->second.document)
            cached->second.entries = indexHelpEntries(cached->second.document->GetRoot());
    }
    eHelpEntryTexts texts;
    if (cached->second.document)
    {
        const auto found = cached->second.entries.find(item.helpKey);
        readEntryTexts(texts, found == cached->second.entries.end() ? nullptr : found->second, true);
    }

    eHelpHtmlExporter exporter{false, false};
    // Pages lie in nested folders, so the exporter is told how many levels this one is below the
    // HTML folder.
    exporter.pageDepth = m_exportDepth;
    exporter.linksAsPages = true;
    exporter.title = item.name;
    exporter.lookup = findLinkTarget;
    exporter.setSource(texts.header + "--" + texts.body);
    wxString page = exporter.toHtml();
    // The page is stored as UTF-8, and this line tells the browser so. Only the first match is
    // replaced, and a page without exactly this head line, CR LF included, stays as it is.
    page.Replace("<head>\r\n", "<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n",
                 false);

    // Named by the same function as the folder in exportBelow, so a parent's page and its folder
    // match.
    const wxString path = joinPath(folder, helpPageFileName(item.name) + ".htm");
    if (tryWriteFile(path, toUtf8(page)))
        ++report.written;
    else
        report.failedFiles.push_back(path);
}
