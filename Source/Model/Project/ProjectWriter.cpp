// Saves the working image as a project file.
#include "Common/Files.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/Defaults.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Project/ProjectFormat.h"
#include "Model/Project/ProjectXml.h"
#include "Model/Project/VersionAttributes.h"

#include <wx/log.h>
#include <wx/zipstrm.h>

namespace
{

wxXmlNode* addFrequencies(wxXmlNode& parent, const wxString& name, const wxString& id, eLogFrequencyPair frequencies)
{
    return addXmlChild(
        &parent, name,
        {{"id", id}, {"base", getLogFrequencyText(frequencies[0])}, {"custom", getLogFrequencyText(frequencies[1])}});
}

// The elements at the end that hold their defaults are left out.
void writeArray(wxXmlNode& scopeNode, int firstIndex)
{
    // The elements of an array take consecutive places in `variables`, and the first one carries
    // the count: with firstIndex 10 and count 4 they are 10 to 13, and `end` starts at 14.
    const auto& variables = theMemoryMap->variables;
    const eMapVariable& first = variables[firstIndex];
    int end = firstIndex + first.count;
    // With defaults in 12 and 13, `end` drops to 12 and two items are written. When all four hold
    // defaults, the array element is written with no items.
    while (end > firstIndex && variables[end - 1].isDefaultAt())
        --end;

    wxXmlNode* array = addArrayVariable(&scopeNode, first.fullId, first.typeName);
    // A default in front of a changed element is still written, because an item is known only by
    // its position.
    for (int index = firstIndex; index < end; ++index)
        array->AddChild(variables[index].createItemXml({}, 0).release());
}

void writeVariables(wxXmlNode& scopeNode, const eMapScope& scope)
{
    for (int index = scope.firstVariable; index < scope.endVariable;)
    {
        const eMapVariable& variable = theMemoryMap->variables[index];
        const bool isStored = !variable.transient && !isPasswordVariable(variable);
        if (isStored && variable.count > 0)
            writeArray(scopeNode, index);
        else if (isStored)
            scopeNode.AddChild(variable.createVariableXml({}, 0).release());
        // An array is passed in one step, whether writeArray has written its elements or it was
        // left out. A variable with count 0 still advances by one, without which the loop would
        // not end.
        index += std::max(variable.count, 1);
    }
}

// A table or channel of greater depth belongs to a structure, which writes it among its own fields.
void writeScope(wxXmlNode& scopeNode, const eMapScope& scope)
{
    if (scope.name == elementsScopeName)
        theAdapterRegistry->writeXml(&scopeNode);

    writeVariables(scopeNode, scope);

    for (int index = scope.firstTable; index < scope.endTable; ++index)
    {
        const eMapTable& table = theMemoryMap->tables[index];
        if (table.depth == 0)
            scopeNode.AddChild(table.writeXml().release());
    }

    for (const uint16_t id : channelsOfScope(scope))
    {
        const eChannelDef& channel = theLogMap->getChannelDef(id);
        if (channel.depth == 0 && !channel.hidden && !channel.excluded)
            writeChannelXml(scopeNode, id);
    }
}

void writeLoggedGroups(wxXmlNode& groupsNode)
{
    for (const eLogGroupDef& group : theLogMap->logGroups)
    {
        // A group with a negative slot has no place in groupFrequencies, and at() would throw for
        // it.
        if (group.groupSlot >= 0)
            addFrequencies(groupsNode, "group", group.name, workingLogSettings().groupFrequencies.at(group.groupSlot));
    }
}

bool writeArchive(wxOutputStream& file)
{
    // Silences the log messages of wxWidgets while the archive is written; saveProject reports a
    // failure in one message of its own.
    const wxLogNull quiet;
    wxZipOutputStream archive{file};
    // The order matters: the data needs an open entry, and Close() writes the zip directory at the
    // end, so its result counts towards success as well.
    return archive.PutNextEntry(projectEntryName) && writeProjectXml(archive) && archive.Close();
}

}

wxXmlNode* writeChannelXml(wxXmlNode& parent, uint16_t channelId)
{
    return addFrequencies(parent, "channel", formatChannelRefForFile(channelId),
                          workingLogSettings().channelFrequencies.at(channelId));
}

bool writeProjectXml(wxOutputStream& stream)
{
    wxXmlDocument document;
    wxXmlNode* root = addXmlChild(nullptr, "project");
    // The document owns the root from here on and frees the whole tree when the function ends.
    document.SetRoot(root);
    writeVersionAttributes(root);
    root->AddAttribute("platform", theProductName);
    root->AddAttribute("format", "3");

    wxXmlNode* scopes = addXmlChild(root, "scopes");
    for (const eMapScope& scope : theMemoryMap->scopes)
        writeScope(*addScope(scopes, scope.name), scope);
    writeLoggedGroups(*addXmlChild(root, "loggedGroups"));

    const eBytes bytes = xmlToBytes(document);
    return stream.WriteAll(bytes.data(), bytes.size());
}

bool saveProject(const wxString& path, eSaveMode mode)
{
    eSafeFile file{path};
    if (!file.isOpen())
    {
        showMessageBox(wxString::Format("Failed to create file '%s'.", path));
        return false;
    }
    // commit() is reached only after writeArchive has returned true, when the archive is closed
    // and its stream destroyed, so an incomplete archive is not committed.
    if (!writeArchive(file) || !file.commit())
    {
        showMessageBox(wxString::Format("Failed to write to file '%s'.", path));
        return false;
    }
    // The working image takes the new path only after a successful commit and only in this mode;
    // another mode leaves its project path as it was.
    if (mode == eSaveMode::project)
        theMemoryMap->setProjectPath(path);
    return true;
}
