// Finds, moves and builds the nodes of a project document. An operation whose node is missing changes nothing.
//
// A path is a list of ids separated by "/". The n-th item of an array is the array's id followed by n, from 1.
// "^" is the id of a structure's own value. A table and its channel often share an id, so a lookup says whether
// channels count.
#pragma once

#include <wx/string.h>

#include <functional>

class eProjectConversion;
class wxXmlNode;

using eValueConverter = std::function<void(int&)>;

enum class eChannelNodes
{
    skipped,
    included
};

enum class eMoveMode
{
    quiet,   // Passes over channels and records nothing.
    recorded // Also finds channels, and references to the old path follow.
};

wxString parentProjectPath(const wxString& path);
wxString lastProjectPathId(const wxString& path);

wxXmlNode* findProjectNode(const wxString& path, wxXmlNode* root, eChannelNodes channels = eChannelNodes::skipped);

// Tables, arrays, channels and plain variables move; scopes and structures with members stay.
bool moveProjectNode(eProjectConversion& conversion, wxXmlNode* root, const wxString& oldPath, const wxString& newPath,
                     eMoveMode mode);
// Moves a family of channels; "$" in the patterns stands for 1 to `count`.
bool moveNumberedChannels(eProjectConversion& conversion, wxXmlNode* root, const wxString& oldPattern,
                          const wxString& newPattern, unsigned count);
bool copyProjectNode(wxXmlNode* root, const wxString& oldPath, const wxString& newPath,
                     eChannelNodes channels = eChannelNodes::included);
// References to the old path follow a rename, but not setProjectNodeId.
bool renameProjectNode(eProjectConversion& conversion, wxXmlNode* root, const wxString& path, const wxString& newId,
                       eChannelNodes channels);
bool setProjectNodeId(const wxString& path, wxXmlNode* root, eChannelNodes channels, const wxString& newId);
bool deleteProjectNode(const wxString& path, wxXmlNode* root, eChannelNodes channels = eChannelNodes::included);
bool deleteXmlNode(wxXmlNode* element);
// Makes the node the last child of `parent`, wherever it was.
void reparentXmlNode(wxXmlNode* node, wxXmlNode* parent);

// Calls `visit` for each value that the node holds, with its path: a setting, an array or a table. A channel holds only
// its log rates, and a structure only what is in it.
void forEachStoredValue(const wxXmlNode& node, const wxString& path,
                        const std::function<void(const wxXmlNode& value, const wxString& path)>& visit);

bool readProjectIntAttr(wxXmlNode* root, const wxString& path, const wxString& attribute, int& out);
bool convertProjectIntAttr(wxXmlNode* root, const wxString& path, const wxString& attribute,
                           const eValueConverter& converter);

// Each builder appends one element to the parent and returns it; without a parent it builds nothing.
wxXmlNode* addScope(wxXmlNode* parent, const wxString& id);
wxXmlNode* addVariable(wxXmlNode* parent, const wxString& id, const wxString& type);
wxXmlNode* addValueVariable(wxXmlNode* parent, const wxString& id, const wxString& value);
wxXmlNode* addIntValueVariable(wxXmlNode* parent, const wxString& id, int value);
wxXmlNode* addTypedValueVariable(wxXmlNode* parent, const wxString& id, const wxString& type, const wxString& value);
wxXmlNode* addArrayVariable(wxXmlNode* parent, const wxString& id, const wxString& type);
wxXmlNode* addArrayItem(wxXmlNode* array);
wxXmlNode* addValueItem(wxXmlNode* array, const wxString& value);
wxXmlNode* addUArrayVariable(wxXmlNode* parent, const wxString& id, const wxString& type);
wxXmlNode* addUVariable(wxXmlNode* parent, const wxString& id, const wxString& type, const wxString& value);
wxXmlNode* addValueUVariable(wxXmlNode* parent, const wxString& id, const wxString& value);

wxString readUVariableValue(const wxXmlNode* element, const wxString& id, const wxString& defaultText = {});
