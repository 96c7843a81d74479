#pragma once

#include "Model/Description/ChannelSpace.h"

#include <wx/string.h>

#include <optional>
#include <utility>
#include <vector>

class wxXmlNode;
struct eCChannel;
struct eCGroup;
struct eCVariable;
struct eChannelDef;
struct eControlBlock;
class eMapItem;
class eMapTable;
class eMapVariable;
class eParamList;
struct eStructDef;

// Where the elements being walked belong.
struct eWalkContext
{
    eCGroup& parent;
    eStructDef* owner; // Null in a top-level scope, whose items go to the memory map and the log description.
    eControlBlock& controls;
    wxString displayPrefix;
    wxString pathPrefix;

    wxString displayPath(const wxString& name) const;
    eWalkContext below(eCGroup& node, const wxString& prefix) const
    {
        return {node, owner, controls, prefix, pathPrefix};
    }
};

// Walks the body of a <struct> or <scope> once. For each element it creates and registers the item that is declared
// (variable, table, channel) and the tree node that shows it.
class eStructLayoutBuilder
{
public:
    int logGroup = -1; // Receives the channels of the top-level scope being walked.

    eStructLayoutBuilder();

    // The caller appends the definition to the memory map afterwards.
    void parseStruct(eStructDef& def, const wxXmlNode& element);
    void instantiate(const wxXmlNode& element, const eWalkContext& context);
    // Once the log description has numbered its channels: turns the recorded slots into channel ids.
    void finish();

private:
    void parseStructBody(eStructDef& def, const wxXmlNode& element);
    void instantiateVariable(const wxXmlNode& element, const eWalkContext& context);
    void instantiateArray(const eMapVariable& declared, int count, const wxXmlNode& element,
                          const eWalkContext& context);
    void instantiateGroup(const wxXmlNode& element, const eWalkContext& context);
    void instantiateSubScope(const wxXmlNode& element, const eWalkContext& context);
    void instantiateTable(const wxXmlNode& element, const eWalkContext& context);
    void instantiateChannel(const wxXmlNode& element, const eWalkContext& context);

    eCVariable& registerItem(eMapVariable&& declared, std::optional<int> arrayIndex, const wxXmlNode& element,
                             const eWalkContext& context);
    void registerContents(eMapItem& item, std::optional<int> arrayIndex, const wxXmlNode& element,
                          const eWalkContext& context);
    static int registerTable(eMapTable&& table, const eWalkContext& context); // Returns its index.
    void registerChannel(eChannelDef&& channel, eCChannel& node, const eWalkContext& context);
    void storeChannel(eChannelDef&& channel, const eWalkContext& context);
    static int nextTableIndex(const eWalkContext& context);
    eChannelSpace nextChannelSlots(const eWalkContext& context) const;

    const eParamList* m_initMaskList;
    // What has slots in a log group but no channel ids yet, with that group.
    std::vector<std::pair<eMapItem*, int>> m_pendingVariables;
    std::vector<std::pair<eCChannel*, int>> m_pendingNodes;
};
