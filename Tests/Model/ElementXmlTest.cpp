/*
 * Takes a project's elements through XML in both directions. One test saves a whole project and
 * loads it again, while the others hand small documents to the reader and look at what it refuses.
 * The string helpers build those documents from the inside out, and read() loads them over fresh
 * defaults and answers with the conversion report. What was taken in is then judged from the
 * global registry and uber buffer, as tree text, bytes or counts.
 */
#include "Common/Xml.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/GroupAdapter.h"
#include "Model/Image/Defaults.h"
#include "Model/Project/ProjectFile.h"
#include "Support/ModelTest.h"
#include "Support/ReportRecorder.h"
#include "Support/TestElements.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Pastes both texts in without escaping, so neither may hold a single quote, an ampersand or an
// opening angle bracket.
std::string uvariable(const std::string& id, const std::string& value)
{
    return "<uvariable id='" + id + "' value='" + value + "'/>";
}

std::string array(const std::string& id, const std::string& items)
{
    return "<uarrayVariable id='" + id + "'>" + items + "</uarrayVariable>";
}

std::string item(const std::string& name, const std::string& content = {})
{
    return "<item>" + uvariable("name", name) + content + "</item>";
}

std::string repeated(const std::string& text, int count)
{
    std::string all;
    while (count-- > 0)
        all += text;
    return all;
}

// Repeats one and the same operation, so the count alone sets how much memory the block needs.
std::string number(const std::string& name, int operations, const std::string& channel = "engine/rpm")
{
    const std::string operation =
        "<item><variable id='type' value='65'/><variable id='channel1' value='" + channel + "'/></item>";
    return item(name, uvariable("type", "Number") + array("operations", repeated(operation, operations)));
}

class ElementXml : public eModelTest
{
protected:
    // Answers with the report.
    std::string read(const std::string& arrays)
    {
        // Every call starts from the defaults, so the cases of a loop do not see each other's
        // elements.
        loadDefaults();
        const auto document = parseXml(asBytes("<scope>" + arrays + "</scope>"));
        eProjectConversion conversion{90, 90};
        theAdapterRegistry->readXml(document->GetRoot(), conversion);
        // Names are resolved once the whole scope has been read, because an element may use the
        // channel of one that follows it.
        conversion.resolvePendingChannelRefs();
        conversion.resolvePendingTableChannels();
        // The image must be valid even after elements were refused, not only after a clean read.
        EXPECT_TRUE(theUberBuffer->validateImage(theUberBuffer->image()));
        return conversion.report().utf8_string();
    }
};
}

TEST_F(ElementXml, AProjectWithEveryKindOpensWithTheSameTreeAndBytes)
{
    addGroup(L"Nockenwelle ü");
    addReceiveFrame("compound", {{"a", "b", "c"}, {}});
    addNumber("later", {makeOperation(numberOpcode::subtraction, "a", "-5"),
                        makeOperation(numberOpcode::floatConstant, {}, {}, -1500)});
    addTableBlock("lookUp", "engine/rpm", "later");
    addLogical("f", {makeOperation(logicalOpcode::greater, "lookUp", {}, 100000),
                     startingGroup(makeOperation(logicalOpcode::pulse, "b", {}, 0x103))});
    addTransmitFrame("out", extendedCanIdFlag | 0x1234, "f");
    // The table now stands before "later", the number it uses, so loading meets a name that is not
    // defined yet.
    theAdapterRegistry->program().moveDown(0);
    theAdapterRegistry->program().setGroup(2, 1);
    theAdapterRegistry->receiveFrames().setGroup(0, 1);
    const std::vector<std::string> tree = projectTreeText();
    // A copy, since loading the defaults below changes the image itself.
    const eBytes bytes{theUberBuffer->image().begin(), theUberBuffer->image().end()};
    const eReportRecorder reports;

    ASSERT_TRUE(saveProject(tempPath("all.vellix")));
    loadDefaults();
    // Without this check, a load that did nothing could pass by finding the old elements.
    ASSERT_THAT(projectTreeText(), testing::IsEmpty());
    ASSERT_TRUE(loadProject(tempPath("all.vellix")));

    EXPECT_EQ(projectTreeText(), tree);
    EXPECT_TRUE(std::ranges::equal(theUberBuffer->image(), bytes));
    EXPECT_EQ(reports.details(), "");
}

TEST_F(ElementXml, AnElementThatCannotBeTakenIsSkippedWholeAndTheNextIsRead)
{
    const std::string channel = item("x", "<variable id='format' value='2'/>");
    const auto frameWith = [](const std::string& channels) {
        return array("canbusReceiveFrames",
                     item("bad", array("subFrames", "<item>" + array("channels", channels) + "</item>")));
    };
    // Each case holds a receive frame or a program block that must be refused, and part of the
    // expected report. The refused numbers use sensors/map while the good one uses engine/rpm, so
    // operations left behind would show in the tree.
    const std::tuple<std::string, std::string, const char*> cases[] = {
        {"", number("bad", 1300, "sensors/map"), "Not enough free memory"},
        {"", number(std::string(256, 'n'), 3, "sensors/map"), "longer than 255 bytes"},
        {"", item("bad", uvariable("type", "logical")), "Opcode 'logical' not recognized."},
        {"", item("bad", uvariable("type", "Logical")), "LogicalHandler does not have 'operations' sub uarray."},
        {"", item("bad", uvariable("type", "Table")), "TableHandler does not have 'utable' sub node."},
        {"", item("bad", uvariable("type", "Table") + "<utable><x size='33'/><v/></utable>"), "invalid size"},
        {frameWith(repeated(channel, 121)), "", "Too many 32-bit channels. Max: 120."},
        {frameWith(repeated(channel, 256)), "", "Too many items in 'channels'. Max: 255."},
    };
    for (const auto& [frames, block, error] : cases)
    {
        EXPECT_THAT(read(frames + array("program", block + number("good", 1))), HasSubstr(error));
        EXPECT_THAT(projectTreeText(), ElementsAre("good: engine/rpm")) << error;
    }

    EXPECT_THAT(read(array("groups", repeated(item("g"), 251))),
                HasSubstr("Too many elements of type Group. Max: 250."));
    // The first 250 groups stay and only the one beyond the limit is dropped. They all bear the
    // name "g", which is no obstacle here.
    EXPECT_EQ(theAdapterRegistry->groups().count(), 250);
}

TEST_F(ElementXml, TooManyDecimalPlacesDoNotMakeAChannelSigned)
{
    read(array("program",
               item("f", uvariable("type", "Logical") + uvariable("decimalPlaces", "32") + array("operations", ""))));
    // 32 would need a sixth bit, so the value is held at 31. Comparing the whole structure also
    // shows that no other property of the channel was touched.
    EXPECT_EQ(theUberBuffer->getUnifiedChannel(parseChannelRef("f")), (eUnifiedChannel{.decimalPlaces = 31}));
}
