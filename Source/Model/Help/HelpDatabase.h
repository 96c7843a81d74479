// The help of every item of the project structure, kept as help markup in one XML content document a top-level scope
// (<content>/<scope>.xml), with the enumerations' help in variableEnum.xml and channelEnum.xml. It gives every item its
// help text at each description load, makes default entries in authoring mode, stores what the help editor writes,
// finds entries whose items are gone, and exports one HTML page an item.
#pragma once

#include "Common/Bytes.h"
#include "Common/HelpMarkup.h"
#include "Common/Signal.h"
#include "Common/Single.h"
#include "Model/Description/ProjectItem.h"
#include "Model/Tables/MapTable.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <wx/xml/xml.h>

struct eCScope;

// An entry whose item is gone, or a whole document whose scope is gone.
struct eDeadHelpEntry
{
    wxString key;       // The entry's id, or the document's file name.
    wxString scopeName; // May be empty for a whole document.
    wxString file;      // The document that it was found in.
    bool wholeDocument = false;

    // As the dead items overview lists it.
    wxString label() const;
};

struct eDeadHelpEntries
{
    std::vector<eDeadHelpEntry> entries;
    std::vector<wxString> unreadableFiles; // Content documents that do not parse: neither listed nor touched.
};

// What an export or an upgrade could not write, once a file.
struct eHelpWriteReport
{
    int written = 0;
    std::vector<wxString> failedFiles;
    bool cancelled = false;
};

// Told after each page of an export: the pages done and the pages in all; false stops the export.
using eHelpExportProgress = std::function<bool(int done, int pages)>;

// One help entry as read from its document.
struct eHelpEntryTexts
{
    wxString header;
    wxString body;
    wxString defaults; // The entry's default values, joined.
};

class eHelpDatabase
{
public:
    eHelpDatabase();
    ~eHelpDatabase();

    // The content lies in <root>/Content, the exported pages in <root>/HTML; by default under Resources/Help.
    void setResourceFolders(const wxString& helpRoot = {});
    const wxString& contentFolder() const { return m_contentFolder; }
    const wxString& htmlFolder() const { return m_htmlFolder; }
    wxString variableEnumPath() const;
    wxString channelEnumPath() const;
    // The document of a top-level scope, by its id. The id is the description's and cannot leave the folder.
    wxString scopeDocumentPath(const wxString& scopeId) const;

    bool authoringMode = false; // "-help"
    bool updating = false;      // While upgradeHelp runs.

    // Generation: the walk over the project structure, the scope's document, and one entry an item.
    void generateEntries(ePItem& parent);
    bool openScopeDocument(ePScope& scope);
    bool addChannelEntry(ePChannel& channel);
    bool addGroupEntry(ePGroup& group);
    bool addStructureEntry(ePStructure& structure);
    bool addTableEntry(ePTable& table);
    bool addVariableEntry(ePProperty& variable);

    // At every description load: in authoring mode the documents are completed first.
    void buildEnumHelp();
    void loadEnumDocuments();
    void loadItemHelpTexts(ePItem& item, const std::map<wxString, wxXmlNode*>& entries);
    // The scope documents are read at the load and parsed when an item's help is first asked for: this gives the
    // items of the document at that path their help texts, as the document was when it was read. Nothing for a
    // document that was parsed already, or that was not read.
    void parseReadDocument(const wxString& path);

    // False when the document cannot be read; the texts are then left as they are.
    bool readEntryFromFile(eHelpEntryTexts& texts, const wxString& path, const wxString& id, bool expand) const;
    void readEntryTexts(eHelpEntryTexts& texts, const wxXmlNode* entry, bool expand) const;
    static wxXmlNode* findEntryById(const wxXmlNode* root, const wxString& id);
    static wxXmlNode* findEntryByName(const wxXmlNode* root, const wxString& name);

    // Stores a new body and marks the entry edited. False, with the reason, when nothing was stored.
    bool storeEntryText(const wxString& path, const wxString& id, const wxString& text, wxString& why);

    eDeadHelpEntries collectDeadEntries() const;
    // Removes only what is listed, from the document it was found in. The files that could not be changed.
    std::vector<wxString> removeDeadEntries(const std::vector<eDeadHelpEntry>& dead);

    eHelpWriteReport exportHtmlPages(const eHelpExportProgress& progress = {});
    eHelpWriteReport upgradeHelp();
    bool upgradeScopeDocument(const wxString& scopeName, eHelpWriteReport& report);

    // The page text: markers, links, headers, axes and the enumerations' help.
    static wxString helpDefaultMarker(int number);
    static wxString helpLinkMarker(int number);
    static wxString makeHelpLink(const wxString& text, const wxString& scope, const wxString& item);
    wxString makeBreadcrumb() const;
    wxString makeDefaultHeader(const wxString& name) const;
    wxXmlNode* makeHeaderNode(const wxString& name) const;
    wxString makeAxisChannelText(uint32_t channel) const;
    wxString makeAxesText(const ePTable& table) const;
    static wxString variableEnumText(const eParamList& list);
    static wxString channelEnumText(const eParamList& list);
    wxString expandDefaults(wxString& body, const wxXmlNode* entry) const;
    static void expandLinks(wxString& body, const wxXmlNode* entry);
    static wxXmlNode* extractLinks(wxString& body);
    static bool collapseNameValueTable(wxString& body);
    static void collapseAxesText(wxString& body, eAxis axis);
    wxString readEntryName(const wxString& scope, const wxString& id) const;
    wxString channelEnumHelp(const wxString& name) const;
    wxString variableEnumHelp(const wxString& name) const;

    // The target of a help link, for the converter.
    static std::optional<eHelpLinkTarget> findLinkTarget(const wxString& scope, const wxString& item);

    // The character content of an element: its first text child, whatever its name.
    static wxString elementText(const wxXmlNode* element);
    static void setElementText(wxXmlNode* element, const wxString& text, const wxString& nodeName = "text");

    // What a kind of item gets in a new entry.
    struct eEntryKind;

private:
    struct eLoadedDocument
    {
        std::unique_ptr<wxXmlDocument> document;
        std::map<wxString, wxXmlNode*> entries;
    };

    bool addEntry(ePItem& item, const eEntryKind& kind);
    void finishScopeDocument();
    void saveScopeDocument();
    void exportBelow(ePItem& item, const wxString& folder, eHelpWriteReport& report,
                     const eHelpExportProgress& progress);
    void exportHtmlPage(ePItem& item, const wxString& folder, eHelpWriteReport& report);

    wxString m_contentFolder;
    wxString m_htmlFolder;
    wxString m_documentPath; // Of the document being generated; empty outside generation.
    wxXmlNode* m_documentRoot = nullptr;
    std::unique_ptr<wxXmlDocument> m_scopeDocument;
    std::map<wxString, wxXmlNode*> m_entries; // Of m_scopeDocument, the first of each id.
    bool m_documentChanged = false;
    bool m_skipScope = false; // Its document does not parse, and must not be replaced.
    // An enumeration document: read at each load, parsed when an enumeration's help is first needed.
    struct eEnumDocument
    {
        std::unique_ptr<wxXmlDocument> document;
        std::map<wxString, wxXmlNode*> entries; // Of the document, by id.
        std::vector<eBytes> readings;           // Distinct contents read since the last parse, the newest last.
        wxString path;                          // Where they were read, for the trace.

        void read(const wxString& path);
        const std::map<wxString, wxXmlNode*>& enums();
    };
    mutable eEnumDocument m_channelEnumDocument;
    mutable eEnumDocument m_variableEnumDocument;
    uint8_t m_exportDepth = 0;
    int m_exportDone = 0;
    int m_exportPages = 0;
    std::map<wxString, eLoadedDocument> m_exportDocuments;  // During an export: each document is read once.
    std::vector<std::pair<wxString, wxString>> m_scopePath; // (id, name) of the scope and groups above the item.
    std::map<wxString, eBytes> m_readDocuments; // By path: scope documents read at the load and not parsed yet.
    eSubscription m_helpWanted;
    eSubscription m_descriptionClosing;
};

inline eSingle<eHelpDatabase> theHelpDatabase;

// Where a clicked help link "help://scope/item" leads: the scope's document and the entry's id. None for any other
// link, and for a scope that is no plain file name.
struct eHelpEntryAddress
{
    wxString file;
    wxString id;
};
std::optional<eHelpEntryAddress> resolveHelpLink(const wxString& address, const wxString& contentFolder);

// A content document as its texts were written: white space at the start of a body is kept, the indentation between
// elements is not. Null when the file is missing or does not parse.
std::unique_ptr<wxXmlDocument> loadHelpDocument(const wxString& path);
std::unique_ptr<wxXmlDocument> parseHelpDocument(eByteSpan bytes);

// helpState of an entry's "edited": 1 edited, missing or empty unknown, anything else not edited.
eHelpState helpStateOf(const wxXmlNode* entry);

// The first entry of each id among the root's children.
std::map<wxString, wxXmlNode*> indexHelpEntries(const wxXmlNode* root);
