/*
 * Makes the sound samples that the tests damage, and the files they are read from. A description
 * is the shipped one cut down: scopes are dropped, references into them are redirected, and
 * definitions that nothing names any more are removed. A current project is written from the
 * shared model, so a description has to be loaded before sample elements are added and the project
 * is taken. An old project is built as an XML tree instead, from a fixed set of elements plus
 * whatever nodes the edits of one upgrade step work on.
 */
#include "Samples.h"

#include "Common/Crc16.h"
#include "Common/Files.h"
#include "Common/Product.h"
#include "Common/Xml.h"
#include "Core/Firmware/FirmwareUpgraderBase.h"
#include "Core/LogFiles/LogFileWriter.h"
#include "Model/Description/DescriptionLoader.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Upgrade/EditInterpreter.h"
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Platform/Folders.h"
#include "Support/TestElements.h"

#include <gtest/gtest.h>
#include <wx/sstream.h>

#include <cstring>
#include <fstream>

namespace
{
// The structures of the user's elements, which no scope mentions, end here.
constexpr const char* firstDeviceStructure = "eDigitalInput";

// The fields of the items are attributes here only to keep the text short; expandItemFields brings
// them into the form of an old project. The elements name one another, as f_hot names n_scaled and
// n_scaled names t_gain, so that edits which follow references find some.
constexpr const char* oldElements = R"(<scope id="elements">
  <arrayVariable id="functions"><item name="f_hot"><program>
    <item type="16" channel1="n_scaled" channel2="10" channel3="-5" flags="2" edgeFlags="1" time1="0" time2="0" const1="0"/>
    <item type="3" channel1="engine/rpm" channel2="c_speed" channel3="0" flags="1" edgeFlags="0" time1="5" time2="9" const1="7"/>
  </program></item></arrayVariable>
  <arrayVariable id="numbers"><item name="n_scaled" decimalPlaces="2" quantity="3" unit="0"><program>
    <item type="0" channel1="c_speed" const1="4"/><item type="5" channel1="t_gain" channel2="3" const1="4"/>
  </program></item></arrayVariable>
  <arrayVariable id="tables"><item name="t_gain" decimalPlaces="1"/></arrayVariable>
  <table id="table1"><x size="2" channel="n_scaled" data="-100 100"/><v data="7 8"/></table>
  <arrayVariable id="groups"><item name="g_all"/></arrayVariable>
  <arrayVariable id="momentarySwitches"><item name="s_horn"/></arrayVariable>
  <arrayVariable id="canbusMobs"><item name="m_dash" canifChannel="1" canbusID="1536" type="0"/></arrayVariable>
  <arrayVariable id="canbusInputs"><item name="c_speed" mobIndex="0" dataFormat="3" dataEndian="1" byteOffset="2"
    bitPosition="4" bitCount="12" multiplier="1" divider="1" decimalPlaces="1" offset="-400" defaultValue="125"
    timeoutValue="7"/></arrayVariable>
  <arrayVariable id="canbusExports"><item name="x_out" channel1="engine/rpm" channel2="t_gain" multiplier1="10"
    multiplier2="10" format1="1" format2="6"/></arrayVariable>
</scope>)";

// The children are listed after the visit, so a visit may change the node's attributes and add
// children, which are then walked too.
void forEachNode(wxXmlNode* node, const std::function<void(wxXmlNode*)>& visit)
{
    visit(node);
    for (wxXmlNode* child : xmlChildren(node))
        forEachNode(child, visit);
}

// Removes the definitions that the rest of the document does not name.
void removeUnused(wxXmlDocument& document, std::vector<wxXmlNode*> definitions, const char* nameAttribute)
{
    // A removed definition takes its own mentions of others with it, so passes are repeated until
    // one removes nothing. If A is unused and alone names B, the first pass removes A and the
    // second B. Two definitions that name each other both stay.
    for (bool removed = true; removed;)
    {
        std::map<wxString, int> mentions;
        forEachNode(document.GetRoot(), [&](wxXmlNode* node) {
            for (const wxXmlAttribute* each = node->GetAttributes(); each; each = each->GetNext())
                ++mentions[each->GetValue()];
        });
        removed = std::erase_if(definitions, [&](wxXmlNode* definition) {
            const wxString name = getXmlAttr(definition, nameAttribute);
            // One mention is the definition's own name attribute. Attribute values are compared
            // whole, wherever they stand, so a definition also stays if some unrelated attribute
            // happens to have the same value. A node is dropped from the list only once it is
            // deleted.
            return mentions[name] == 1 && name != "eInitMask" && deleteXmlNode(definition);
        });
    }
}

// An old project keeps each field of an item in an element of its own.
void expandItemFields(wxXmlNode* node)
{
    // The first attribute is taken each time until none is left. For a node that is not an item
    // the loop ends at once.
    while (const wxXmlAttribute* field = node->GetName() == "item" ? node->GetAttributes() : nullptr)
    {
        addValueVariable(node, field->GetName(), field->GetValue());
        // The name is copied because deleting the attribute destroys the string it comes from.
        node->DeleteAttribute(wxString{field->GetName()});
    }
}

// Missing ancestors are added first, by recursion up to the scopes node. For a table at
// drivetrain/torqueEstimation/torqueBase this adds drivetrain as a scope, torqueEstimation as a
// variable and only torqueBase as a table. Directly below the scopes node the element asked for is
// ignored.
wxXmlNode* findOrAddNode(const wxString& path, wxXmlNode* scopes, const wxString& element)
{
    if (wxXmlNode* node = findProjectNode(path, scopes))
        return node;
    wxXmlNode* parent = findOrAddNode(parentProjectPath(path), scopes, "variable");
    return addXmlChild(parent, parent == scopes ? "scope" : element, {{"id", lastProjectPathId(path)}});
}

// Three columns and two rows need the six cells in "v"; a change to one of the sizes must change
// the data with it.
void addTable(const wxString& path, wxXmlNode* scopes, const wxString& channel)
{
    wxXmlNode* table = findOrAddNode(path, scopes, "table");
    addXmlChild(table, "x", {{"size", "3"}, {"channel", channel}, {"data", "0 30 60"}});
    addXmlChild(table, "y", {{"size", "2"}, {"channel", "engine/rpm"}, {"data", "10 20"}});
    addXmlChild(table, "v", {{"data", "-4 0 1 2 50 120"}});
}

// Gives the edit something to work on, chosen by its kind, so that the upgrade does not pass over
// the row for want of a node.
void addNodeFor(const eBoundEdit& edit, wxXmlNode* scopes)
{
    using enum eEditKind;
    switch (edit.row.kind)
    {
    case moveTableAndChannel:
    case scaleCells:
    case editNode: return addTable(edit.path, scopes, "engine/rpm");
    // Here the argument is the channel, and it has to be on the x axis already.
    case retargetXAxis: return addTable(edit.path, scopes, edit.argument);
    case scaleAxes:
    // The path of these edits is a channel, not a table. A table is made that has it on its x
    // axis: for a path ending in /rpm this is engine/onrpm.
    case flipAxes: return addTable("engine/on" + lastProjectPathId(edit.path), scopes, edit.path);
    // These rows get no node. What the steps made of code read is added by oldProjectXml itself.
    case addScope:
    case addStructure:
    case addValue:
    case addArray:
    case addItem:
    case call: return;
    default:
        // A condition on a value gets the very value it asks for, so that it holds; any number
        // does for the others.
        setXmlAttr(findOrAddNode(edit.path, scopes, "variable"), "value",
                   edit.row.kind == onlyIfValue ? edit.argument : "3");
    }
}
}

std::string xmlText(const wxXmlDocument& document)
{
    const eBytes bytes = xmlToBytes(document);
    std::string text{bytes.begin(), bytes.end()};
    // The position stays where it is after an erase, since the following text moves up to it. A
    // comment right behind another is found that way.
    for (size_t at = 0; (at = text.find("<!--", at)) != text.npos;)
        text.erase(at, text.find("-->", at) + std::strlen("-->") - at);
    return text;
}

// The order matters. The scopes go first, so that their mentions no longer keep structures alive,
// and the structures go before the parameter lists that they name.
eDescriptionTexts eDescriptionTexts::small(const wxString& furtherScope)
{
    const auto project = loadXmlFile(projectDescriptionPath(getDataFolder(), newestFirmwareConfiguration));
    const auto log = loadXmlFile(logDescriptionPath(getDataFolder(), newestFirmwareConfiguration));
    const auto childrenOf = [&](const char* name) { return xmlChildren(findXmlChild(project->GetRoot(), name)); };
    const auto isKept = [&](const wxString& path) {
        // Without a slash BeforeFirst() returns the whole text, so this takes the id of a scope as
        // well as a path into one.
        const wxString scope = path.BeforeFirst('/');
        return scope == "engine" || scope == "ecu" || scope == "custom" || scope == furtherScope;
    };

    for (wxXmlNode* scope : childrenOf("configuration"))
        if (!isKept(getXmlAttr(scope, "id")))
            deleteXmlNode(scope);
    forEachNode(project->GetRoot(), [&](wxXmlNode* node) {
        // A reference into a dropped scope would lead nowhere, so it is pointed at engine/rpm,
        // whose scope is kept. A default without a slash is a plain value and stays.
        for (const char* name : {"xBins", "yBins", "default"})
            if (const wxString path = getXmlAttr(node, name); path.Contains("/") && !isKept(path))
                setXmlAttr(node, name, "engine/rpm");
        if (getXmlAttr(node, "id").StartsWith("unified"))
            setXmlAttr(node, "count", "10");
    });

    const std::vector<wxXmlNode*> structures = childrenOf("structures");
    const auto first = std::ranges::find(structures, wxString{firstDeviceStructure},
                                         [](auto* node) { return getXmlAttr(node, "id"); });
    // Only structures from firstDeviceStructure on may go, so this depends on their order in the
    // file. If that one is not found, none is removed.
    removeUnused(*project, {first, structures.end()}, "id");
    removeUnused(*project, childrenOf("paramlists"), "name");
    return {xmlText(*project), xmlText(*log)};
}

// Goes through files, under the names that the program itself would look for in a data folder. A
// later call overwrites them. A description that is refused throws eQuit.
void eDescriptionTexts::load(const eSandbox& sandbox) const
{
    writeInput(sandbox.tempPath(projectDescriptionPath("small", newestFirmwareConfiguration)), asBytes(project));
    writeInput(sandbox.tempPath(logDescriptionPath("small", newestFirmwareConfiguration)), asBytes(log));
    loadFirmwareConfiguration({sandbox.tempPath("small")}, newestFirmwareConfiguration);
}

// Returns its own argument. Given a temporary path, the result may be used only within the same
// full expression, as in loadProject(writeInput(tempPath(...), ...)).
const wxString& writeInput(const wxString& path, eByteSpan bytes)
{
    createFolders(wxPathOnly(path));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone reads it.
    std::ofstream{path.utf8_string()}.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    return path;
}

eBytes gzipped(eByteSpan bytes)
{
    eBytes file;
    // The compressed data arrives through this callback, and it is complete only after finish().
    eLogFileWriter writer{[&](eByteSpan chunk) { return eByteWriter{file}.bytes(chunk).size() > 0; }};
    writer.write(bytes);
    writer.finish();
    return file;
}

// Each element is added after those it names: c_speed before n_sum, n_sum before t_gain, t_gain
// before x_out.
void addSampleElements()
{
    EXPECT_TRUE(addGroup("g_all"));
    EXPECT_TRUE(addReceiveFrame("m_dash", {{"c_speed", "c_gear"}, {"c_level"}}));
    EXPECT_TRUE(
        addNumber("n_sum", {makeOperation(0, "c_speed"), startingGroup(makeOperation(2, "engine/rpm", "c_gear", 5))}));
    EXPECT_TRUE(addLogical("f_fast", {makeOperation(1, "n_sum"), makeOperation(4, "engine/rpm", "c_level", 6000)}));
    EXPECT_TRUE(addTableBlock("t_gain", "n_sum", "engine/rpm"));
    EXPECT_TRUE(addTransmitFrame("x_out", 0x600, "t_gain"));
}

std::string currentProjectXml()
{
    wxStringOutputStream stream;
    EXPECT_TRUE(writeProjectXml(stream));
    return stream.GetString().utf8_string();
}

std::string oldProjectXml(size_t stepIndex)
{
    const eUpgradeStep& step = eProjectUpgrader::steps()[stepIndex];
    const auto document =
        parseXml(asBytes("<project><scopes>" + std::string{oldElements} + "</scopes><loggedGroups/></project>"));
    wxXmlNode* scopes = findXmlChild(document->GetRoot(), "scopes");
    forEachNode(scopes, expandItemFields);
    // The version is one below that of the step, so that the step is still to be done: 45 gives
    // "0.044".
    for (const char* name : {"version", "minimumClientVersion"})
        setXmlAttr(document->GetRoot(), name, wxString::Format("0.%03d", step.version - 1));

    // The steps that are code, not rows, read these.
    setXmlAttr(findOrAddNode("engine/rpmLimit", scopes, "variable"), "value", "7000");
    addTable("drivetrain/torqueEstimation/torqueBase", scopes, "engine/rpm");

    visitEdits(step.edits, [&](const eBoundEdit& edit) {
        addNodeFor(edit, scopes);
        return true;
    });
    return xmlText(*document);
}

// A file whose header cannot be decoded is left as it is. Otherwise only the header's bytes
// change, never the size.
void repairFirmwareCrcs(eBytes& file)
{
    std::optional<eFirmwareHeader> header = eFirmwareHeader::decode(file);
    if (!header)
        return;
    eByteReader in{file};
    in.skip(eFirmwareHeader::size);
    // Reading the extension blocks also moves the reader past them, so that what remains is the
    // payload alone.
    const eByteSpan extensions = in.bytes(header->extensionBlockCount * eFirmwareHeader::extensionBlockSize);
    header->payloadLength = static_cast<uint32_t>(in.remaining());
    header->payloadCrc = crc16Modbus(in.rest());
    // Comes last, as it is computed from the header with its new payload length and CRC.
    header->headerCrc = header->computeCrc(extensions);
    std::ranges::copy(header->encode(), file.begin());
}
