/*
 * Checks the help database on a loaded device description, from content documents in a folder of
 * the test's own to the texts that the items show. A document is generated by an authoring load or
 * written by hand, and then read, stored into, pruned, exported or upgraded, with the files
 * compared afterwards. The fixture tests share the global help database and project structure, so
 * a file must be in place before the load that is meant to see it, and items are looked up again
 * after a further load instead of being kept. The tests that need no load call static functions
 * only and work on plain strings and parsed fragments.
 */
#include "Common/Files.h"
#include "Common/Xml.h"
#include "Help/HelpFixture.h"
#include "Model/Description/DescriptionLoader.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Help/HelpDatabase.h"
#include "Model/ModelObjects.h"
#include "Platform/Folders.h"

#include <wx/dir.h>
#include <wx/filename.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace
{
// The view's length sets the size, so the terminating zero of a literal does not reach the parser.
eBytes toBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Returns bare names, sorted, because a directory is listed in no fixed order and the callers
// compare whole lists. With the default flags subfolders are not entered, so a file in one of them
// is not reported.
std::vector<wxString> filesIn(const wxString& folder, const wxString& pattern = "*", int flags = wxDIR_FILES)
{
    wxArrayString found;
    wxDir::GetAllFiles(folder, &found, pattern, flags);
    std::vector<wxString> names;
    for (const wxString& path : found)
        names.push_back(wxFileName{path}.GetFullName());
    std::ranges::sort(names);
    return names;
}

// Searches depth first and tests a child before that child's own children, so of several items
// with one name the first in tree order is returned. The parent itself is not tested, and null
// means that no descendant has the name.
ePItem* itemNamed(ePItem& parent, const wxString& name)
{
    for (const auto& child : parent.children)
    {
        if (child->name == name)
            return child.get();
        if (ePItem* found = itemNamed(*child, name))
            return found;
    }
    return nullptr;
}

// Walks in the same order as itemNamed. The cast also accepts classes derived from Kind, and an
// empty wanted accepts the first item of the kind. As the order is that of the tree, the same
// description gives the matching item after each load, which the tests that load several times
// rely on.
template <class Kind>
Kind* firstOfKind(ePItem& parent, const std::function<bool(Kind&)>& wanted = {})
{
    for (const auto& child : parent.children)
    {
        if (auto* item = dynamic_cast<Kind*>(child.get()); item && (!wanted || wanted(*item)))
            return item;
        if (Kind* found = firstOfKind<Kind>(*child, wanted))
            return found;
    }
    return nullptr;
}

// Null when no entry has the id; the tests also use this to show that an entry is gone.
wxXmlNode* entryOf(const wxXmlDocument& document, const wxString& id)
{
    return eHelpDatabase::findEntryById(document.GetRoot(), id);
}
}

// The expected list is the two enumeration documents plus one per top-level scope, named by its
// helpKey. The second load must leave each of them byte for byte as it was, so the contents are
// compared and not just the names.
TEST_F(HelpContent, authoringOnAnEmptyFolderWritesADocumentAScopeAndASecondStartChangesNothing)
{
    load(true);
    std::vector<wxString> expected{"channelEnum.xml", "variableEnum.xml"};
    for (const auto& scope : theProjectStructure->root.children)
        expected.push_back(scope->helpKey + ".xml");
    std::ranges::sort(expected);
    EXPECT_EQ(filesIn(contentFolder()), expected);

    // Kept in memory before the second load, since that load would overwrite the only other copy
    // if it wrote anything.
    std::map<wxString, std::string> before;
    for (const wxString& name : expected)
        before[name] = readFile(joinPath(contentFolder(), name));
    load(true);
    for (const wxString& name : expected)
        EXPECT_EQ(readFile(joinPath(contentFolder(), name)), before[name]) << name;

    // Every generated entry is found again by the id of its item.
    const auto document = loadXmlFile(joinPath(contentFolder(), "engine.xml"));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->GetRoot()->GetAttribute("version"), "2");
    std::vector<ePItem*> ancestors;
    for (const wxXmlNode* entry : xmlChildren(document->GetRoot()))
        EXPECT_TRUE(theProjectStructure->findItem("Engine", entry->GetAttribute("id"), ancestors, true))
            << entry->GetAttribute("id");
}

// Follows one enumerated setting and one table from generation to the text shown, and then reads
// the setting's text back without authoring.
TEST_F(HelpContent, aGeneratedSettingShowsItsTrailNameBodyAndValues)
{
    load(true);
    // A property with an override is passed over, because the check below takes the expected value
    // names from the item's own list. The list must also have an entry, as the check reads its
    // first one.
    ePProperty* enumerated = firstOfKind<ePProperty>(theProjectStructure->root, [](ePProperty& item) {
        const eParamList* list = item.item->getParamList();
        return list && !list->entries.empty() && !item.paramListOverride;
    });
    ASSERT_TRUE(enumerated);
    const wxString& text = enumerated->helpText();
    // The heading ends right at the "--" that parts the header from the body, so this one string
    // checks the name and the join together.
    EXPECT_THAT(text, HasSubstr("##" + enumerated->name + "--"));
    EXPECT_THAT(text, HasSubstr("This is a variable"));
    EXPECT_THAT(text, HasSubstr("* " + enumerated->item->getParamList()->entries.front().name + "\n"));
    // The trail of links comes before the heading, so the text begins with it after one line end.
    EXPECT_TRUE(text.StartsWith("\n[Auto](help://")) << text;

    ePTable* table = firstOfKind<ePTable>(theProjectStructure->root);
    ASSERT_TRUE(table);
    EXPECT_THAT(table->helpText(), HasSubstr("X axis: "));
    // {#1} is the marker that the entry's defaults replace. If it still shows, the axis lines were
    // stored but not filled in.
    EXPECT_THAT(table->helpText(), Not(HasSubstr("{#1}")));

    // Without authoring the same texts are read back.
    const wxString before = enumerated->helpText();
    // Name and text are copied before the load, since the item is found afresh by its name
    // afterwards.
    const wxString name = enumerated->name;
    load(false);
    EXPECT_EQ(itemNamed(theProjectStructure->root, name)->helpText(), before);
}

// Tells two kinds of absence apart. The document of Engine has an entry for the scope alone, so
// its first child shows the bare separator "--", while Fuel has no document at all and shows an
// empty text.
TEST_F(HelpContent, anItemWithoutAnEntryHasOnlyTheLineAndAScopeWithoutADocumentNothing)
{
    writeFile("Help/Content/engine.xml", "<content version='2'><item id='engine'><bodyTD>Hi</bodyTD></item></content>");
    load(false);
    const ePItem& engine = *theProjectStructure->findScope("Engine");
    // The entry has a body but no header, so the text starts with the separator.
    EXPECT_EQ(engine.helpText(), "--Hi");
    EXPECT_EQ(engine.children.front()->helpText(), "--");
    EXPECT_EQ(theProjectStructure->findScope("Fuel")->helpText(), "");
    // A load without authoring must not create the documents that it misses.
    EXPECT_EQ(filesIn(contentFolder()), std::vector<wxString>{"engine.xml"});
}

// What the content gives an item, read from its file as the pane reads a linked page.
wxString pageInFile(const ePItem& item)
{
    eHelpEntryTexts texts;
    // A failed read is reported here, as two empty texts would otherwise be compared as "--".
    EXPECT_TRUE(theHelpDatabase->readEntryFromFile(texts, item.helpFile, item.helpKey, true));
    return texts.header + "--" + texts.body;
}

// The documents are read at the load and parsed on first use: the text must not depend on which item of a scope
// asks first, nor on what became of the files after the load.
TEST_F(HelpContent, anItemShowsItsDocumentAsItWasAtTheLoadWhicheverItemAsksFirst)
{
    load(true);
    // These lambdas search the tree on each call, so no item found before a load is used after it.
    const auto table = [] { return firstOfKind<ePTable>(theProjectStructure->root); };
    const auto enumerated = [] {
        return firstOfKind<ePProperty>(theProjectStructure->root, [](ePProperty& item) {
            const eParamList* list = item.item->getParamList();
            return list && !list->entries.empty() && !item.paramListOverride;
        });
    };
    // An item and its scope share one helpFile, and that is how the scope is found. The result is
    // dereferenced without a check, so the item must belong to a document of a top-level scope.
    const auto scopeOf = [](const ePItem& item) {
        return std::ranges::find(theProjectStructure->root.children, item.helpFile, &ePItem::helpFile)->get();
    };

    // In this load the table asks before its scope, and in the next the scope asks before the
    // table. Equal texts in both orders show that the first request for a document does not favour
    // the item that made it.
    load(false);
    const wxString tableFirst = table()->helpText();
    const wxString tableScopeAfter = scopeOf(*table())->helpText();
    const wxString enumeratedFirst = enumerated()->helpText();
    load(false);
    EXPECT_EQ(scopeOf(*table())->helpText(), tableScopeAfter);
    EXPECT_EQ(table()->helpText(), tableFirst);
    // The files have not changed since the load, so reading the entry straight from its file gives
    // an independent expected text.
    EXPECT_EQ(tableFirst, pageInFile(*table()));
    EXPECT_THAT(tableFirst, HasSubstr("X axis: "));
    EXPECT_EQ(enumeratedFirst, pageInFile(*enumerated()));
    EXPECT_THAT(enumeratedFirst, HasSubstr("* " + enumerated()->item->getParamList()->entries.front().name + "\n"));

    // Files changed after the load show at the next load.
    load(false);
    // One document holds both entries and is written to both paths, so the test works whether the
    // two items share a file or not.
    const wxString changed = "<content version='2'><item id='" + table()->helpKey +
                             "'><bodyTD>Changed</bodyTD></item>" + "<item id='" + enumerated()->helpKey +
                             "'><bodyTD>Changed</bodyTD></item></content>";
    for (const wxString& path : {table()->helpFile, enumerated()->helpFile})
        writeFile("Help/Content/" + wxFileName{path}.GetFullName(), std::string{changed.utf8_str()});
    // Nobody has asked for a text since the last load, so the first use comes only now, after the
    // files were replaced. The old text can still appear only if the load itself had read the
    // documents.
    EXPECT_EQ(table()->helpText(), tableFirst);
    EXPECT_EQ(enumerated()->helpText(), enumeratedFirst);
    load(false);
    EXPECT_EQ(table()->helpText(), "--Changed");
    EXPECT_EQ(enumerated()->helpText(), "--Changed");
}

// "Generate help files" reads the content again into the same settings: a document that no longer parses leaves
// the texts that the earlier reading gave, also when nobody had asked for them yet.
TEST_F(HelpContent, aRereadDocumentThatNoLongerParsesKeepsTheTextsOfTheEarlierReading)
{
    load(true);
    // The body of engine has the marker {#1}, and its default of type 0 names the enumeration
    // eOnOff. The expected "Hi On or off" therefore needs both documents, the one with the entry
    // and the one with the enumeration.
    writeFile("Help/Content/variableEnum.xml", "<content><enum id='eOnOff'>On or off</enum></content>");
    writeFile("Help/Content/engine.xml", "<content version='2'><item id='engine'><bodyTD>Hi {#1}</bodyTD>"
                                         "<defaults><d type='0' text='eOnOff'/></defaults></item></content>");
    load(false);
    // Both files are broken after a good load and before any text was asked for, so neither can be
    // parsed again from disk when the text is wanted.
    for (const char* name : {"variableEnum.xml", "engine.xml"})
        writeFile(wxString{"Help/Content/"} + name, "<content");
    theHelpDatabase->loadEnumDocuments();
    EXPECT_EQ(theProjectStructure->findScope("Engine")->helpText(), "--Hi On or off");
}

// Authoring must neither repair nor replace a document that it cannot parse, as the text in it
// would be lost. The check for fuel.xml shows that one such file does not keep the others from
// being generated.
TEST_F(HelpContent, aDocumentThatDoesNotParseIsLeftAloneByGeneration)
{
    writeFile("Help/Content/engine.xml", "<content version='2'><item id='engine'");
    load(true);
    EXPECT_EQ(readFile(joinPath(contentFolder(), "engine.xml")), "<content version='2'><item id='engine'");
    EXPECT_TRUE(wxFileExists(joinPath(contentFolder(), "fuel.xml")));
}

// Generation adds nothing to a document of version 1, so its single entry stays alone although the
// scope has children. The entry is still read, and its edited='1' gives the scope its state.
TEST_F(HelpContent, aLegacyVersionIsNotExtended)
{
    writeFile("Help/Content/engine.xml", "<content version='1'><item id='engine' edited='1' name='Engine'/></content>");
    load(true);
    const auto document = loadXmlFile(joinPath(contentFolder(), "engine.xml"));
    EXPECT_EQ(countXmlChildren(document->GetRoot(), "item"), 1);
    EXPECT_EQ(theProjectStructure->findScope("Engine")->helpState, eHelpState::Edited);
}

// Runs one store that works and three that fail. The one that works must change the item in memory
// and the file together; each failure must return false and leave the disk as it was.
TEST_F(HelpContent, storingMarksTheEntryEditedExtractsLinksAndReportsFailures)
{
    load(true);
    ePItem& scope = *theProjectStructure->findScope("Engine");
    ePItem& item = *scope.children.front();
    wxString why;
    ASSERT_TRUE(
        theHelpDatabase->storeEntryText(scope.helpFile, item.helpKey, "New [Auto](help://engine/engine) text", why))
        << why;
    // The state changes with the store itself, without another load.
    EXPECT_EQ(item.helpState, eHelpState::Edited);
    const auto document = loadXmlFile(scope.helpFile);
    const wxXmlNode* entry = entryOf(*document, item.helpKey);
    EXPECT_EQ(entry->GetAttribute("edited"), "1");
    // A link is stored as a numbered marker in the body, and its text and address move to the
    // "links" element, which must come last in the entry. Reading the entry again puts the link
    // back in place of {1}.
    EXPECT_EQ(eHelpDatabase::elementText(findXmlChild(entry, "bodyTD")), "New {1} text");
    EXPECT_EQ(xmlChildren(entry).back()->GetName(), "links");
    eHelpEntryTexts texts;
    ASSERT_TRUE(theHelpDatabase->readEntryFromFile(texts, scope.helpFile, item.helpKey, false));
    EXPECT_EQ(texts.body, "New [Auto](help://engine/engine) text");

    EXPECT_FALSE(theHelpDatabase->storeEntryText(scope.helpFile, "no/such/entry", "x", why));
    EXPECT_THAT(why, HasSubstr("no entry"));
    EXPECT_FALSE(theHelpDatabase->storeEntryText(tempPath("missing.xml"), item.helpKey, "x", why));
    // A store into a file that is not there must not create it.
    EXPECT_FALSE(wxFileExists(tempPath("missing.xml")));

    // A document that cannot be written stays as it was.
    const std::string stored = readFile(scope.helpFile);
    {
        // The inner block limits the full disk to this one store, so it is over before the file is
        // read again below.
        const eFullDisk full{0};
        EXPECT_FALSE(theHelpDatabase->storeEntryText(scope.helpFile, item.helpKey, "lost?", why));
    }
    EXPECT_THAT(why, HasSubstr("cannot be written"));
    EXPECT_EQ(readFile(scope.helpFile), stored);
}

// The file is written after the load and stored into by its path, so the store has to work from
// the file alone. A missing bodyTD is created, but a missing "edited" attribute is not added.
TEST_F(HelpContent, storingCreatesAMissingBodyAndKeepsAMissingEditedAway)
{
    load(false);
    const wxString path =
        writeFile("Help/Content/engine.xml", "<content version='2'><item id='engine' name='Engine'/></content>");
    wxString why;
    ASSERT_TRUE(theHelpDatabase->storeEntryText(path, "engine", "Body", why)) << why;
    const auto document = loadXmlFile(path);
    const wxXmlNode* entry = entryOf(*document, "engine");
    EXPECT_FALSE(entry->HasAttribute("edited"));
    EXPECT_EQ(eHelpDatabase::elementText(findXmlChild(entry, "bodyTD")), "Body");
}

// Only "1" and "0" decide the state; a missing attribute and an empty one both give Unknown. The
// document also has the id engine twice, with opposite values, to fix which one the index keeps.
TEST_F(HelpContent, helpStateFollowsEdited)
{
    load(false);
    const wxString path = writeFile("Help/Content/engine.xml",
                                    "<content version='2'><item id='engine' edited='1'/><item id='a' edited='0'/>"
                                    "<item id='b'/><item id='c' edited=''/><item id='engine' edited='0'/></content>");
    const auto document = loadXmlFile(path);
    const std::map<wxString, wxXmlNode*> entries = indexHelpEntries(document->GetRoot());
    EXPECT_EQ(helpStateOf(entries.at("engine")), eHelpState::Edited); // The first of an id wins.
    EXPECT_EQ(helpStateOf(entries.at("a")), eHelpState::NotEdited);
    EXPECT_EQ(helpStateOf(entries.at("b")), eHelpState::Unknown);
    EXPECT_EQ(helpStateOf(entries.at("c")), eHelpState::Unknown);
}

// Prepares three dead things, two entries inside a live document and one whole document, beside a
// file that cannot be parsed. Only two of the three are then passed to the removal, so that the
// third shows that nothing is removed unasked.
TEST_F(HelpContent, deadEntriesAreListedWithTheirDocumentAndOnlyThoseAreRemoved)
{
    load(true);
    const wxString engine = theProjectStructure->findScope("Engine")->helpFile;
    auto document = loadXmlFile(engine);
    // Counted before the two additions. With n entries there are n + 2 after them, and n + 1 once
    // the entry fuel.xml is removed, which the last count checks.
    const int entries = countXmlChildren(document->GetRoot(), "item");
    addXmlChild(document->GetRoot(), "item", {{"id", "gone/variable"}, {"name", "Gone"}});
    // An id that looks like a file must not delete one.
    addXmlChild(document->GetRoot(), "item", {{"id", "fuel.xml"}, {"name", "Trap"}});
    // The additions must be on disk before the collection, just as old.xml and broken.xml are
    // written after the load and must still be noticed.
    ASSERT_TRUE(saveXmlFile(*document, engine));
    writeFile("Help/Content/old.xml", "<content version='2'><item id='old' name='Old'/></content>");
    writeFile("Help/Content/broken.xml", "<content");

    const eDeadHelpEntries dead = theHelpDatabase->collectDeadEntries();
    ASSERT_EQ(dead.entries.size(), 3u);
    EXPECT_EQ(dead.entries[0].label(), "Engine gone/variable");
    EXPECT_EQ(dead.entries[0].file, engine);
    EXPECT_EQ(dead.entries[1].label(), "Engine fuel.xml");
    // A whole document is labelled by its file name in capitals, an entry by its scope and id.
    EXPECT_EQ(dead.entries[2].label(), "OLD.XML");
    EXPECT_TRUE(dead.entries[2].wholeDocument);
    // A file that does not parse is listed apart and not as dead, since nothing is known of its
    // entries; it must outlive the removal.
    EXPECT_THAT(dead.unreadableFiles, ElementsAre(joinPath(contentFolder(), "broken.xml")));

    EXPECT_THAT(theHelpDatabase->removeDeadEntries({dead.entries[1], dead.entries[2]}), IsEmpty());
    // The removed entry had the id fuel.xml, so the entry leaves engine.xml while the file of that
    // name stays.
    EXPECT_TRUE(wxFileExists(joinPath(contentFolder(), "fuel.xml")));
    EXPECT_FALSE(wxFileExists(joinPath(contentFolder(), "old.xml")));
    EXPECT_TRUE(wxFileExists(joinPath(contentFolder(), "broken.xml")));
    document = loadXmlFile(engine);
    EXPECT_EQ(countXmlChildren(document->GetRoot(), "item"), entries + 1);
    EXPECT_TRUE(entryOf(*document, "gone/variable"));
}

// Compares the number of pages with the number of items, checks one page's encoding, and then
// follows each link of each page that is not a web address to a file on disk.
TEST_F(HelpContent, theExportWritesAUtf8PageAnItemAndEveryLinkLeadsToAFile)
{
    load(true);
    ePItem& scope = *theProjectStructure->findScope("Engine");
    wxString why;
    ASSERT_TRUE(theHelpDatabase->storeEntryText(scope.helpFile, scope.helpKey, "Motor \u00fcber alles", why));

    const eHelpWriteReport report = theHelpDatabase->exportHtmlPages();
    EXPECT_THAT(report.failedFiles, IsEmpty());
    int items = 0;
    // A std::function, because the lambda has to call itself for the children. The root is not
    // counted, only what is below it.
    std::function<void(const ePItem&)> count = [&](const ePItem& item) {
        ++items;
        for (const auto& child : item.children)
            count(*child);
    };
    for (const auto& top : theProjectStructure->root.children)
        count(*top);
    EXPECT_EQ(report.written, items);

    const wxString page = joinPath(theHelpDatabase->htmlFolder(), "Engine", "Engine.htm");
    const std::string html = readFile(page);
    EXPECT_THAT(html, HasSubstr("charset=utf-8"));
    // The literal is split because a hexadecimal escape takes in all hex digits that follow it,
    // and the "b" and "e" of "ber" are such digits.
    EXPECT_THAT(html, HasSubstr("Motor \xc3\xbc"
                                "ber alles"));

    // Without flags the search also enters the subfolders, where the pages of nested items lie.
    wxArrayString pages;
    wxDir::GetAllFiles(theHelpDatabase->htmlFolder(), &pages, "*.htm");
    int links = 0;
    for (const wxString& path : pages)
    {
        const wxString text = wxString::FromUTF8(readFile(path));
        for (size_t at = text.find("<a href="); at != wxString::npos; at = text.find("<a href=", at + 1))
        {
            // 8 is the length of "<a href=". Links between pages are written without quotes, so
            // the address runs to the next blank, and blanks inside it are written as %20. A web
            // address starts with a quote and is skipped.
            const size_t start = at + 8;
            const wxString address = text.Mid(start, text.find(' ', start) - start);
            if (address.StartsWith("\"http"))
                continue;
            ++links;
            wxString target = address;
            target.Replace("%20", " ");
            // The address is relative, so it is resolved from the folder of the page that holds
            // it.
            EXPECT_TRUE(wxFileExists(joinPath(wxFileName{path}.GetPath(), target))) << path << " -> " << address;
        }
    }
    // Without this the loop would also pass on pages that have no links.
    EXPECT_GT(links, 100);
}

// The upgrade must write to the UpdatedHelp subfolder and leave the installed file byte for byte
// unchanged.
TEST_F(HelpContent, upgradeWritesTheRefreshedCopyAndLeavesTheInstalledContent)
{
    load(true);
    // The document has no version, and each entry is one case. "a/b|c|c" becomes "a/b/c" and loses
    // its first line, which ends in a tilde; x is not edited and is dropped; engine has no tilde
    // and keeps its whole body; "a|a" becomes "a".
    writeFile("Help/Content/engine.xml",
              "<content><item id='a/b|c|c' edited='1'><bodyTD>Heading~\r\nfirst\r\nsecond</bodyTD></item>"
              "<item id='x' edited='0'/><item id='engine' edited='1'><bodyTD>no tilde</bodyTD></item>"
              "<item id='a|a' edited='1'/></content>");
    const std::string installed = readFile(joinPath(contentFolder(), "engine.xml"));
    const eHelpWriteReport report = theHelpDatabase->upgradeHelp();
    EXPECT_THAT(report.failedFiles, IsEmpty());
    EXPECT_EQ(readFile(joinPath(contentFolder(), "engine.xml")), installed);

    const auto copy = loadXmlFile(joinPath(contentFolder(), "UpdatedHelp", "engine.xml"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetRoot()->GetAttribute("version"), "2");
    EXPECT_FALSE(entryOf(*copy, "x"));
    ASSERT_TRUE(entryOf(*copy, "a/b/c"));
    EXPECT_EQ(eHelpDatabase::elementText(findXmlChild(entryOf(*copy, "a/b/c"), "bodyTD")), "first\nsecond");
    EXPECT_EQ(eHelpDatabase::elementText(findXmlChild(entryOf(*copy, "engine"), "bodyTD")), "no tilde");
    EXPECT_TRUE(findXmlChild(entryOf(*copy, "engine"), "headerTD")); // Completed by the walk.
    EXPECT_TRUE(entryOf(*copy, "a"));
    // The walk added what was missing.
    EXPECT_GT(countXmlChildren(copy->GetRoot(), "item"), 10);
}

// Fixes the exact spelling of the markers, of the link with its trailing blank, and of the
// enumeration texts. An entry without a name is shown as Invalid.
TEST(HelpPageText, markersLinksAndEnumerations)
{
    EXPECT_EQ(eHelpDatabase::helpDefaultMarker(1), "{#1}");
    EXPECT_EQ(eHelpDatabase::helpLinkMarker(12), "{12}");
    EXPECT_EQ(eHelpDatabase::makeHelpLink("Auto", "engine", "rpm/limit"), "[Auto](help://engine/rpm/limit) ");

    eParamList list;
    list.entries = {{.value = 0, .name = "Off"}, {.value = 3, .name = "On"}, {.value = 9}};
    EXPECT_EQ(eHelpDatabase::variableEnumText(list), "* Off\n* On\n* Invalid\n");
    EXPECT_EQ(eHelpDatabase::channelEnumText(list), "| Value | Name |\n| 0 | Off |\n| 3 | On |\n| 9 | Invalid |\n");
    // In a bit field the value is the number of the bit, so 0, 3 and 9 show as 1, 8 and 512, in
    // hexadecimal with at least two digits.
    list.bitfield = true;
    EXPECT_EQ(eHelpDatabase::channelEnumText(list),
              "| Value | Name |\n| 0x01 | Off |\n| 0x08 | On |\n| 0x200 | Invalid |\n");
}

// Extraction and expansion must be each other's inverse. "[no]" has no address, so it is not a
// link and gets no marker.
TEST(HelpPageText, linksAreExtractedAndExpandedBack)
{
    const wxString original = "See [a](help://s/x) and [Auto](help://s/y) then [no]";
    wxString body = original;
    // extractLinks rewrites the body in place and hands the new element to the caller. It is
    // released below because AddChild gives it to the entry, which then deletes it.
    std::unique_ptr<wxXmlNode> links{eHelpDatabase::extractLinks(body)};
    EXPECT_EQ(body, "See {1} and {2} then [no]");
    auto entry = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "item");
    entry->AddChild(links.release());
    eHelpDatabase::expandLinks(body, entry.get());
    EXPECT_EQ(body, original);

    // Links without ids count from 1; a hexadecimal id names its marker.
    const auto document =
        parseXml(toBytes("<item><links><link linkText='A'/><link id='0x3' linkText='C'/></links></item>"));
    ASSERT_TRUE(document);
    body = "{1} {2} {3}";
    eHelpDatabase::expandLinks(body, document->GetRoot());
    // No link has the number 2, so that marker stays as it was written.
    EXPECT_EQ(body, "A {2} C");
}

// Two results differ here: the return value joins the texts of all defaults, while each marker in
// the body gets the first text only. The type may be decimal or hexadecimal, and an enumeration
// that is not found adds nothing.
TEST_F(HelpContent, defaultsFillEveryMarkerWithTheFirstValue)
{
    load(false);
    const auto document = parseXml(toBytes("<item><defaults><d type='2' text='one'/><d type='0x2' text='two'/>"
                                           "<d type='0' text='noSuchEnum'/></defaults></item>"));
    wxString body = "a{#1}b{#1}";
    EXPECT_EQ(theHelpDatabase->expandDefaults(body, document->GetRoot()), "onetwo");
    EXPECT_EQ(body, "aonebone");

    const auto empty = parseXml(toBytes("<item><defaults><d type='2' text=''/></defaults></item>"));
    body = "a{#1}b";
    EXPECT_EQ(theHelpDatabase->expandDefaults(body, empty->GetRoot()), "");
    // An empty default still replaces its marker, so no {#1} is left for the reader.
    EXPECT_EQ(body, "ab");
}

// Collapsing turns generated text back into the {#1} marker: the lines of a table become one
// marker line, and the text around them stays. The result tells whether a table was found.
TEST(HelpPageText, collapsingGeneratedTablesAndAxisLines)
{
    wxString body = "Intro\n| Name | Value |\n| a | 1 |\nafter";
    EXPECT_TRUE(eHelpDatabase::collapseNameValueTable(body));
    EXPECT_EQ(body, "Intro\n{#1}\nafter");
    body = "no table";
    EXPECT_FALSE(eHelpDatabase::collapseNameValueTable(body));

    body = "A\nX axis: [Auto](help://engine/engine/rpm) [rpm]\nB";
    eHelpDatabase::collapseAxesText(body, eAxis::x);
    EXPECT_EQ(body, "A\n{#1}\n\nB"); // The line end stays.
    // An axis line without a link is removed together with its line end, and no marker takes its
    // place.
    body = "Y axis: plain [%]\nB";
    eHelpDatabase::collapseAxesText(body, eAxis::y);
    EXPECT_EQ(body, "B");
    // A unit that is never closed ends the removal at the end of the body.
    body = "X axis: [Auto](help://a/b) [rpm";
    eHelpDatabase::collapseAxesText(body, eAxis::x);
    EXPECT_EQ(body, "{#1}\n");
}
