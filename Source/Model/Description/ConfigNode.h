#pragma once

// The nodes of the configuration tree: the outline of the settings as the firmware description declares them.

#include "Model/Description/ControlRules.h"
#include "Model/Image/ParamList.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class eMapItem;

// The id of the channel that is the value of its structure as a whole, and takes the instance's name.
constexpr const wchar_t* ownChannelId = L"^";

enum class eCKind
{
    Variable,
    Table,
    Channel,
    Group,
    Scope,
    Master
};

// A group, and the base of every other node.
struct eCGroup
{
    wxString name;
    wxString id;
    wxString icon;
    std::vector<std::unique_ptr<eCGroup>> children;
    eResourceType resourceType = eResourceType::none;
    uint8_t resourceIndex = 255;
    uint8_t masterResourceIndex = 255;

    virtual ~eCGroup() = default;
    virtual eCKind getKind() const { return eCKind::Group; }

    template <typename Node>
    Node& push(std::unique_ptr<Node> child)
    {
        Node& node = *child;
        children.push_back(std::move(child));
        return node;
    }

    wxString getHelpKey() const;
    wxString getNameKey() const;
};

// A variable of the memory map or a field of a structure.
struct eCVariable : eCGroup
{
    eMapItem* item;

    explicit eCVariable(eMapItem& shown);
    eCKind getKind() const override { return eCKind::Variable; }
};

struct eCChannel : eCGroup
{
    uint8_t channelClass = 0;
    uint16_t channelSlot = 0; // In the tree, the channel id; inside a structure, the offset from the instance's first.
    bool hasChannel = false;

    eCKind getKind() const override { return eCKind::Channel; }
};

struct eCTable : eCChannel
{
    int firstTable = -1; // In the tree, the table's index; inside a structure, the offset from the instance's first.
    int subTableCount = 1;

    eCKind getKind() const override { return eCKind::Table; }
    int countFilledSubTables() const;
};

// Stands, among the settings of a pin, for the settings of the pin that it is tied to.
struct eCMaster : eCGroup
{
    eCKind getKind() const override { return eCKind::Master; }
};

struct eCScope : eCGroup, eControlBlock
{
    eCKind getKind() const override { return eCKind::Scope; }
};
