// Damaged help content documents, and damaged help markup from the editor, a page's file or a change log.
#include "Common/Files.h"
#include "Common/HelpMarkup.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Driver.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Help/HelpDatabase.h"
#include "Model/ModelEvents.h"
#include "Model/ModelObjects.h"
#include "Platform/Folders.h"
#include "Samples.h"
#include "Support/ModelTest.h"

namespace
{
// Each feature of the markup once, as help pages and change logs are written.
constexpr const char* markupSample = "[Auto](help://cranking/cranking) \n"
                                     "##Highest cranking RPM\n"
                                     "--\n"
                                     "Above this speed the engine **runs**; see [the trigger](help://trigger/teeth)\n"
                                     "and [the web](https://example.org/a?b=1) or [nothing](help://nowhere/x).\n"
                                     "| Name | Value |\n"
                                     "| Off | 0 |\n"
                                     "| On | 1 |\n"
                                     "\n"
                                     "* first\n"
                                     "* second with \\*\\* escaped\n"
                                     "<b>passed</b> &amp; {#1}\n"
                                     "###1.2.3 (beta)\n"
                                     "Fixed the \u00e9 and the \u00b0C.\n";

// As the help pane shows a page, as an export writes it, and as the editor stores it.
void usePageText(const wxString& text)
{
    eHelpHtmlExporter pane{true, true};
    pane.lookup = eHelpDatabase::findLinkTarget;
    pane.setSource(text, "4000");
    pane.toHtml();

    eHelpHtmlExporter page{false, false};
    page.linksAsPages = true;
    page.pageDepth = 2;
    page.title = "Page";
    page.lookup = eHelpDatabase::findLinkTarget;
    page.setSource(text);
    page.toHtml();

    wxString stored = text;
    const std::unique_ptr<wxXmlNode> links{eHelpDatabase::extractLinks(stored)};
    eHelpDatabase::collapseNameValueTable(stored);
    if (links)
    {
        wxXmlNode entry{wxXML_ELEMENT_NODE, "item"};
        entry.AddChild(new wxXmlNode(*links));
        eHelpDatabase::expandLinks(stored, &entry);
    }
}

using BadHelpMarkupInput = eTest;

TEST_F(BadHelpMarkupInput, Markup)
{
    const std::string utf8 = wxString::FromUTF8(markupSample).utf8_string();
    const eBytes withMark = [&] {
        eBytes bytes{0xEF, 0xBB, 0xBF};
        bytes.insert(bytes.end(), utf8.begin(), utf8.end());
        return bytes;
    }();
    const std::vector<eBytes> samples{eBytes(utf8.begin(), utf8.end()), withMark};

    // Every text is markup: there is nothing to refuse.
    const auto read = [&](eMutator& mutator) {
        eHelpHtmlExporter exporter{false, false};
        exporter.decodeTextBytes(mutator.mutateBytes(mutator.pick(samples)));
        usePageText(wxString{exporter.source()});
        return true;
    };
    feedBadInput(prompter, {2000, read, [] { return std::string{}; }});
}

class BadHelpDocumentInput : public eTest
{
protected:
    BadHelpDocumentInput()
    {
        theHelpDatabase->setResourceFolders(tempPath("Help"));
        createFolders(theHelpDatabase->contentFolder());
        for (const char* name : {"channelEnum.xml", "variableEnum.xml"})
            writeInput(joinPath(theHelpDatabase->contentFolder(), name),
                       asBytes(readFile(joinPath(shippedContent, name))));
        loadShippedDescription();
    }

    const wxString shippedContent = joinPath(getDataFolder(), "Resources/Help/Content");
    eModelObjects modelObjects;
};

TEST_F(BadHelpDocumentInput, ContentDocuments)
{
    struct eSample
    {
        wxString name;
        std::string text;
        std::vector<wxString> ids;
    };
    std::vector<eSample> samples;
    for (const char* name : {"cranking.xml", "overrun.xml", "ecu.xml"})
    {
        const std::unique_ptr<wxXmlDocument> document = loadXmlFile(joinPath(shippedContent, name));
        ASSERT_TRUE(document) << name;
        eSample& sample = samples.emplace_back(eSample{name, xmlText(*document), {}});
        for (const wxXmlNode* entry : xmlChildren(document->GetRoot()))
            sample.ids.push_back(entry->GetAttribute("id"));
    }

    // A document that does not parse gives pages without text, which the pane shows as work in progress.
    const auto read = [&](eMutator& mutator) {
        const eSample& sample = mutator.pick(samples);
        const wxString path = joinPath(theHelpDatabase->contentFolder(), sample.name);
        writeInput(path, mutator.mutateXml(sample.text));
        const bool parses = loadHelpDocument(path) != nullptr;
        for (const wxString& id : sample.ids)
        {
            eHelpEntryTexts texts{"kept", "kept", "kept"};
            const bool read = theHelpDatabase->readEntryFromFile(texts, path, id, true);
            EXPECT_EQ(read, parses);
            if (!read)
                EXPECT_EQ(texts.body, "kept") << "an unreadable document changed the texts";
            else if (!texts.body.empty() || !texts.header.empty())
                usePageText(texts.header + "--" + texts.body);
        }
        // The overview of dead entries walks the whole structure: now and then.
        if (mutator.oneIn(10))
        {
            const eDeadHelpEntries dead = theHelpDatabase->collectDeadEntries();
            EXPECT_EQ(std::ranges::count(dead.unreadableFiles, path), parses ? 0 : 1);
        }
        wxRemoveFile(path);
        return true;
    };
    feedBadInput(prompter, {100, read, [] { return std::string{}; }});
}

// A damaged document among the shipped ones, read as a description load reads them and parsed as the help pane and
// the tree ask for the items' texts. One that does not parse leaves the texts that its items had, and says so in the
// trace.
class BadHelpLoadInput : public BadHelpDocumentInput
{
protected:
    BadHelpLoadInput() { openTraceFile(tracePath); }
    ~BadHelpLoadInput() override { openTraceFile(); }

    std::string traced()
    {
        const std::string text = eSandbox::readFile(tracePath);
        return text.substr(std::exchange(m_traced, text.size()));
    }

    static void collectTexts(const ePItem& item, std::string& texts)
    {
        texts += item.helpText().utf8_string();
        texts += '\n';
        for (const auto& child : item.children)
            collectTexts(*child, texts);
    }

    // What the tree and the pane show of every item.
    static std::string shownTexts()
    {
        std::string texts;
        collectTexts(theProjectStructure->root, texts);
        return texts;
    }

    const wxString tracePath = tempPath("trace.txt");
    size_t m_traced = 0;
};

TEST_F(BadHelpLoadInput, ContentDocumentsThroughTheDescriptionLoad)
{
    const wxString smallDocuments[] = {"overrun.xml", "cranking.xml", "communication.xml", "ecu.xml"};
    struct eSample
    {
        wxString path;
        std::string text;
        std::vector<const ePItem*> items; // Of a scope document.
    };
    std::vector<eSample> samples;
    for (const char* name : {"channelEnum.xml", "variableEnum.xml"})
        samples.push_back({joinPath(theHelpDatabase->contentFolder(), name), readFile(joinPath(shippedContent, name))});
    for (const auto& scope : theProjectStructure->root.children)
    {
        // The smaller ones: each load reads and parses every document there is.
        const wxString name = wxFileName{scope->helpFile}.GetFullName();
        const wxString shipped = joinPath(shippedContent, name);
        if (!std::ranges::count(smallDocuments, name) || std::ranges::count(samples, scope->helpFile, &eSample::path))
            continue;
        eSample& sample = samples.emplace_back(eSample{scope->helpFile, readFile(shipped), {}});
        writeInput(sample.path, asBytes(sample.text));
        for (const auto& child : scope->children)
            sample.items.push_back(child.get());
    }
    ASSERT_EQ(samples.size(), 2 + std::size(smallDocuments));
    theModelEvents->helpWanted.emit();
    ASSERT_THAT(shownTexts(), testing::HasSubstr("cranking"));
    traced();

    eSample* chosen = nullptr;
    const auto read = [&](eMutator& mutator) {
        eSample& sample = mutator.pick(samples);
        chosen = &sample;
        const eBytes input = mutator.mutateXml(sample.text);
        writeInput(sample.path, input);
        theModelEvents->helpWanted.emit();
        const bool parses = parseHelpDocument(input) != nullptr;
        shownTexts();
        return parses;
    };
    // A page of the scope, as the pane shows it: now and then, as the sanitizers make it slow.
    const auto use = [&](eMutator& mutator) {
        if (!chosen->items.empty() && mutator.oneIn(4))
            usePageText(mutator.pick(chosen->items)->helpText());
    };
    feedBadInput(prompter, {100, read, shownTexts, use, [&] { return traced(); }});
}
}
