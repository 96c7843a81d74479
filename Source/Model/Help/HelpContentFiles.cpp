// The file side of the help content: the enumeration documents, the help texts at each description load, storing an
// edited body, removing dead entries, and the refreshed copy of the content in UpdatedHelp.

#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/ConfigTreeStructure.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Help/HelpDatabase.h"
#include "Model/Image/MemoryMap.h"

#include <wx/filename.h>
#include <wx/log.h>

namespace
{
template <class Lists>
std::unique_ptr<wxXmlDocument> enumDocument(const Lists& lists, wxString (*textOf)(const eParamList&))
{
    auto document = std::make_unique<wxXmlDocument>();
    auto* root = addXmlChild(nullptr, "content");
    document->SetRoot(root);
    for (const eParamList& list : lists)
        eHelpDatabase::setElementText(addXmlChild(root, "enum", {{"id", list.name}}), textOf(list));
    return document;
}

// A legacy entry's id: "a/b|c|c" and "a/b|c" become "a/b/c", "a|a" becomes "a".
wxString upgradedId(const wxString& id)
{
    const int lastSlash = id.Find('/', true);
    wxString tail = lastSlash == wxNOT_FOUND ? id : id.Mid(lastSlash + 1);
    if (!tail.Contains("|"))
        return id;
    const wxString last = tail.AfterLast('|');
    wxString previous = tail.BeforeLast('|');
    if (previous.Contains("|"))
        previous = previous.AfterLast('|');
    if (previous == last)
        tail = tail.BeforeLast('|');
    tail.Replace("|", "/");
    return lastSlash == wxNOT_FOUND ? tail : id.Left(lastSlash) + "/" + tail;
}

wxString cleanedLegacyBody(wxString body)
{
    const int tilde = body.Find('~', true);
    if (tilde != wxNOT_FOUND)
    {
        body = body.Mid(tilde + 1);
        // Only the line end that follows the "~".
        if (body.StartsWith("\r\n"))
            body.erase(0, 2);
        else if (body.StartsWith("\n"))
            body.erase(0, 1);
    }
    body.Replace("\r\n", "\n");
    if (!eHelpDatabase::collapseNameValueTable(body))
    {
        eHelpDatabase::collapseAxesText(body, eAxis::x);
        eHelpDatabase::collapseAxesText(body, eAxis::y);
    }
    return body;
}
}

void eHelpDatabase::buildEnumHelp()
{
    createFolders(m_contentFolder);
    if (!saveXmlFile(*enumDocument(theMemoryMap->paramLists, variableEnumText), variableEnumPath()))
        debugTrace("WARNING: %s cannot be written.\n", variableEnumPath());
    if (!saveXmlFile(*enumDocument(theLogMap->paramLists, channelEnumText), channelEnumPath()))
        debugTrace("WARNING: %s cannot be written.\n", channelEnumPath());
    m_scopePath.clear();
    generateEntries(theProjectStructure->root);
    m_documentPath.clear();
}

void eHelpDatabase::loadEnumDocuments()
{
    // A document read by an earlier load of the same structure gives its texts first, with the enumerations of then.
    while (!m_readDocuments.empty())
        parseReadDocument(wxString{m_readDocuments.begin()->first});

    m_channelEnumDocument.read(channelEnumPath());
    m_variableEnumDocument.read(variableEnumPath());
    // Only read here: parsing every document costs as much as the description itself, and most are never shown.
    for (const auto& scope : theProjectStructure->root.children)
    {
        if (std::optional<eBytes> bytes = tryReadFile(scope->helpFile); bytes && !bytes->empty())
            m_readDocuments.insert_or_assign(scope->helpFile, std::move(*bytes));
        else if (bytes)
            debugTrace("WARNING: the help document %s is empty; its items keep the texts they had.\n", scope->helpFile);
    }
}

void eHelpDatabase::eEnumDocument::read(const wxString& path)
{
    std::optional<eBytes> bytes = tryReadFile(path);
    if (!bytes || bytes->empty())
        return;
    this->path = path;
    std::erase(readings, *bytes);
    readings.push_back(std::move(*bytes));
}

// The newest reading that parses, as if each had been parsed when it was read: one that does not parse leaves what
// the document held before.
const std::map<wxString, wxXmlNode*>& eHelpDatabase::eEnumDocument::enums()
{
    for (auto reading = readings.rbegin(); reading != readings.rend(); ++reading)
    {
        if (std::unique_ptr<wxXmlDocument> parsed = parseHelpDocument(*reading))
        {
            entries = indexHelpEntries(parsed->GetRoot());
            document = std::move(parsed);
            break;
        }
        debugTrace("WARNING: a reading of the help document %s does not parse; an earlier reading is kept.\n", path);
    }
    readings.clear();
    return entries;
}

void eHelpDatabase::parseReadDocument(const wxString& path)
{
    const auto found = m_readDocuments.find(path);
    if (found == m_readDocuments.end())
        return;
    const eBytes bytes = std::move(found->second);
    m_readDocuments.erase(found);
    // A document that does not parse leaves its items' texts as they are.
    const std::unique_ptr<wxXmlDocument> document = parseHelpDocument(bytes);
    if (!document)
    {
        debugTrace("WARNING: the help document %s does not parse; its items keep the texts they had.\n", path);
        return;
    }
    const std::map<wxString, wxXmlNode*> entries = indexHelpEntries(document->GetRoot());
    for (const auto& scope : theProjectStructure->root.children)
    {
        if (scope->helpFile == path)
            loadItemHelpTexts(*scope, entries);
    }
}

bool eHelpDatabase::storeEntryText(const wxString& path, const wxString& id, const wxString& text, wxString& why)
{
    const std::unique_ptr<wxXmlDocument> document = loadHelpDocument(path);
    if (!document)
    {
        why = wxString::Format("The help file %s cannot be read.", path);
        return false;
    }
    wxXmlNode* entry = findEntryById(document->GetRoot(), id);
    if (!entry)
    {
        why = wxString::Format("The help file %s has no entry \"%s\".", path, id);
        return false;
    }
    wxString body = text;
    wxXmlNode* links = extractLinks(body);
    wxXmlNode* bodyNode = findXmlChild(entry, "bodyTD");
    if (!bodyNode)
        bodyNode = addXmlChild(entry, "bodyTD");
    setElementText(bodyNode, body);
    if (entry->HasAttribute("edited"))
        setXmlAttr(entry, "edited", "1");
    if (wxXmlNode* old = findXmlChild(entry, "links"))
    {
        entry->RemoveChild(old);
        delete old;
    }
    entry->AddChild(links);
    if (!saveXmlFile(*document, path))
    {
        why = wxString::Format("The help file %s cannot be written.", path);
        return false;
    }

    // The scope is the one whose document this is, whatever the case of its name.
    for (const auto& scope : theProjectStructure->root.children)
    {
        if (scope->helpFile != path)
            continue;
        std::vector<ePItem*> ancestors;
        if (ePItem* item = theProjectStructure->findItem(scope->name, id, ancestors, true))
            item->helpState = eHelpState::Edited;
    }
    return true;
}

std::vector<wxString> eHelpDatabase::removeDeadEntries(const std::vector<eDeadHelpEntry>& dead)
{
    std::vector<wxString> failed;
    const auto fail = [&](const wxString& path) {
        if (std::ranges::count(failed, path) == 0)
            failed.push_back(path);
    };
    // Entries first, document by document, so that each document is written once.
    std::map<wxString, std::vector<wxString>> entriesByFile;
    for (const eDeadHelpEntry& entry : dead)
    {
        if (!entry.wholeDocument)
            entriesByFile[entry.file].push_back(entry.key);
    }
    for (const auto& [path, ids] : entriesByFile)
    {
        const std::unique_ptr<wxXmlDocument> document = loadHelpDocument(path);
        if (!document)
        {
            fail(path);
            continue;
        }
        bool changed = false;
        for (const wxString& id : ids)
        {
            if (wxXmlNode* entry = findEntryById(document->GetRoot(), id))
            {
                document->GetRoot()->RemoveChild(entry);
                delete entry;
                changed = true;
            }
        }
        if (changed && !saveXmlFile(*document, path))
            fail(path);
    }
    for (const eDeadHelpEntry& entry : dead)
    {
        // Only a document of the content folder, under the name it was found by.
        const wxFileName file{entry.file};
        if (!entry.wholeDocument || file.GetFullName() != entry.key ||
            !wxFileName{m_contentFolder, entry.key}.SameAs(file))
            continue;
        wxLogNull quiet;
        if (file.FileExists() && !wxRemoveFile(entry.file))
            fail(entry.file);
    }
    return failed;
}

eHelpWriteReport eHelpDatabase::upgradeHelp()
{
    eHelpWriteReport report;
    updating = true;
    const wxString folder = joinPath(m_contentFolder, "UpdatedHelp");
    if (!createFolders(folder))
        report.failedFiles.push_back(folder);
    for (const auto& scope : theConfigTree->scopes)
    {
        if (scope->name != "Elements" && scope->name != "Resources")
            upgradeScopeDocument(scope->getHelpKey(), report);
    }
    m_scopePath.clear();
    generateEntries(theProjectStructure->root);
    m_documentPath.clear();
    updating = false;
    return report;
}

bool eHelpDatabase::upgradeScopeDocument(const wxString& scopeName, eHelpWriteReport& report)
{
    const std::unique_ptr<wxXmlDocument> document = loadHelpDocument(scopeDocumentPath(scopeName));
    if (!document)
        return false;
    wxXmlNode* root = document->GetRoot();
    if (parseInt(root->GetAttribute("version"), 0) < 2)
    {
        setXmlAttr(root, "version", "2");
        for (wxXmlNode* entry : xmlChildren(root))
        {
            if (parseInt(entry->GetAttribute("edited"), 0) != 1)
            {
                root->RemoveChild(entry);
                delete entry;
                continue;
            }
            setXmlAttr(entry, "id", upgradedId(entry->GetAttribute("id")));
            wxXmlNode* body = findXmlChild(entry, "bodyTD");
            if (!body)
                body = addXmlChild(entry, "bodyTD");
            setElementText(body, cleanedLegacyBody(elementText(body)));
        }
    }
    const wxString path = joinPath(m_contentFolder, "UpdatedHelp", safePathComponent(scopeName) + ".xml");
    if (!saveXmlFile(*document, path))
    {
        report.failedFiles.push_back(path);
        return false;
    }
    ++report.written;
    return true;
}
