// The fixture of the upgrade tests: the shipped description, and a project document built path by path.
#pragma once

#include "Common/Xml.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Project/ProjectXml.h"
#include "Support/ModelTest.h"

class eUpgradeTest : public eModelTest
{
protected:
    eUpgradeTest();

    // Each creates the scope and the structures on the way. An array must have been added as XML before.
    wxXmlNode* addNode(const wxString& element, const wxString& path);
    void addSetting(const wxString& path, const wxString& value);
    void addChannel(const wxString& path) { addNode("channel", path); }
    void addTable(const wxString& path, const wxString& channel, const wxString& bins, const wxString& cells);
    void addXml(const wxString& parentPath, const std::string& elements);

    // Runs the steps from one version to another on the document alone.
    void upgrade(int from, int to);
    // Writes the document as a project of that version and returns the file's path.
    wxString saveAs(int version);

    // "absent" when there is no such node.
    wxString attribute(const wxString& path, const wxString& name) const;
    wxString value(const wxString& path) const { return attribute(path, "value"); }
    wxString tableData(const wxString& path, const wxString& child = "v") const;
    // The document becomes what the model would save, so the same readers tell what a load made of a project.
    void takeDocumentFromModel();

    std::unique_ptr<wxXmlDocument> document;
    wxXmlNode* scopes = nullptr;
    eProjectConversion conversion{90, 90};

private:
    wxXmlNode* container(const wxString& path);
};
