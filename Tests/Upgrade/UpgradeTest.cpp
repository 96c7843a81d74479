/*
 * Builds the project document the upgrade tests work on and reads it back. Nodes are added by path
 * with their parents created on demand, then upgrade runs the steps on the tree, or saveAs writes
 * it to a file for a full load. The scopes pointer refers into the document and must change with
 * it.
 */
#include "UpgradeTest.h"

#include "Common/Numbers.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Tables/NumberList.h"
#include "Model/Upgrade/ProjectUpgrader.h"

#include <wx/mstream.h>

eUpgradeTest::eUpgradeTest()
    : document{parseXml(asBytes("<project><scopes/><loggedGroups/></project>"))}, scopes{findXmlChild(
                                                                                      document->GetRoot(), "scopes")}
{
}

// Calls addNode for a missing path, which calls back for the parent. This ends at the empty path,
// which is the scopes node. A path without a slash becomes a scope, a deeper one a structure.
wxXmlNode* eUpgradeTest::container(const wxString& path)
{
    wxXmlNode* node = findProjectNode(path, scopes);
    return node ? node : addNode(path.Contains("/") ? "variable" : "scope", path);
}

// Does not look for an existing node, so a channel and a table can share one path.
wxXmlNode* eUpgradeTest::addNode(const wxString& element, const wxString& path)
{
    return addXmlChild(container(parentProjectPath(path)), element, {{"id", lastProjectPathId(path)}});
}

void eUpgradeTest::addSetting(const wxString& path, const wxString& text)
{
    addNode("variable", path)->AddAttribute("value", text);
}

void eUpgradeTest::addTable(const wxString& path, const wxString& channel, const wxString& bins, const wxString& cells)
{
    wxXmlNode* table = addNode("table", path);
    // Counted from the bins, so the size agrees with the data.
    const wxString size = intToString(static_cast<int>(parseNumberList(bins).values.size()));
    addXmlChild(table, "x", {{"size", size}, {"channel", channel}, {"data", bins}});
    addXmlChild(table, "v", {{"data", cells}});
}

void eUpgradeTest::addXml(const wxString& parentPath, const std::string& elements)
{
    // The wrapper makes one root out of several elements, as XML needs.
    const auto fragment = parseXml(asBytes("<root>" + elements + "</root>"));
    ASSERT_TRUE(fragment) << elements;
    // The nodes change owner and so outlive the fragment. The loop relies on xmlChildren not
    // following a node's sibling link after it has moved.
    for (wxXmlNode* element : xmlChildren(fragment->GetRoot()))
        reparentXmlNode(element, container(parentPath));
}

void eUpgradeTest::upgrade(int from, int to)
{
    conversion = eProjectConversion(from, from);
    eProjectUpgrader::upgrade(conversion, scopes, to);
}

wxString eUpgradeTest::saveAs(int version)
{
    // Version 90 is written as 0.090.
    for (const char* name : {"version", "minimumClientVersion"})
        setXmlAttr(document->GetRoot(), name, wxString::Format("0.%03d", version));
    return writeFile("old.vellix", xmlToBytes(*document));
}

wxString eUpgradeTest::attribute(const wxString& path, const wxString& name) const
{
    return getXmlAttr(findProjectNode(path, scopes), name, "absent");
}

wxString eUpgradeTest::tableData(const wxString& path, const wxString& child) const
{
    return getXmlAttr(findXmlChild(findProjectNode(path, scopes), child), "data", "absent");
}

void eUpgradeTest::takeDocumentFromModel()
{
    wxMemoryOutputStream stream;
    ASSERT_TRUE(writeProjectXml(stream));
    eBytes bytes(stream.GetLength());
    stream.CopyTo(bytes.data(), bytes.size());
    // Frees the old tree, so scopes must be looked up again and node pointers taken earlier are no
    // longer valid.
    document = parseXml(bytes);
    scopes = findXmlChild(document->GetRoot(), "scopes");
}
