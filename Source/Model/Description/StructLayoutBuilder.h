#pragma once

#include "Model/Description/ChannelSpace.h"

#include <wx/string.h>

#include <optional>
#include <utility>
#include <vector>

class wxXmlNode;
struct eCChannel;
struct eCGroup;
class eChannelDef;
struct eControlBlock;
class eMapItem;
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
};

// Walks the body of a <struct> or <scope> once. For each element it creates and registers the item that is declared
// (variable, table, channel) and the tree node that shows it.
class eStructLayoutBuilder
{
public:
    static constexpr uint16_t noLogGroup = 0xFFFF;
    uint16_t logGroup = noLogGroup; // Receives the channels of the top-level scope being walked.

    eStructLayoutBuilder();
    void reset();

    // Needs a fresh builder. The caller appends the definition to the memory map afterwards.
    void parseStruct(eStructDef& def, const wxXmlNode& element);
    void instantiate(const wxXmlNode& element, const eWalkContext& context);
    // Once the log description has numbered its channels: turns the recorded slots into channel ids.
    void finish();

private:
    // How a variable is known to the tables and channels that its structure brings along.
    struct eInstanceName
    {
        wxString key;
        wxString name;
        std::optional<int> arrayIndex;
    };

    void parseStructBody(eStructDef& def, const wxXmlNode& element);
    void instantiateVariable(const wxXmlNode& element, const eWalkContext& context);
    void instantiateArray(const eMapVariable& declared, int count, const wxXmlNode& element,
                          const eWalkContext& context);
    void instantiateGroup(const wxXmlNode& element, const eWalkContext& context);
    void instantiateSubScope(const wxXmlNode& element, const eWalkContext& context);
    void instantiateTable(const wxXmlNode& element, const eWalkContext& context);
    void instantiateChannel(const wxXmlNode& element, const eWalkContext& context);

    eMapItem& registerItem(eMapVariable item, const eInstanceName& instance, const wxXmlNode& element,
                           const eWalkContext& context);
    void registerFieldContents(eMapItem& field, const eInstanceName& instance, const eWalkContext& context);
    void registerVariableContents(eMapItem& variable, const eInstanceName& instance, const wxXmlNode& element,
                                  const eWalkContext& context);
    void registerChannel(eChannelDef channel, eCChannel& node, const eWalkContext& context);

    const eParamList* m_initMaskList;
    // What has slots in a log group but no channel ids yet, with that group.
    std::vector<std::pair<eMapItem*, uint16_t>> m_pendingVariables;
    std::vector<std::pair<eCChannel*, uint16_t>> m_pendingNodes;
};
