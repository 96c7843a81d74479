#pragma once

// The items of the project structure tree: one for every setting that the user can see, tied to its value.

#include "Model/Description/StructFlags.h"
#include "Model/Image/ParamList.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct eCGroup;
class eMapItem;

// Something that shows an item, and must follow it: a row of a settings grid.
class eIBoundProperty
{
public:
    virtual void onItemValueChanged() = 0;
    virtual void onItemRuleStateChanged() = 0;
    // Another description is being loaded; the item must not be used again.
    virtual void onItemDestroyed() = 0;

protected:
    ~eIBoundProperty() = default;
};

enum class eHelpState : uint8_t
{
    NotEdited,
    Edited,
    Unknown
};

struct ePItem
{
    // The channel of a table or structure instance that has none ("undefined").
    static constexpr uint16_t noOwnChannel = 2;

    wxString name;
    std::vector<std::unique_ptr<ePItem>> children;
    wxString icon; // An icon name; scopes only.
    bool ruleState = true;
    const eMapItem* countLimit = nullptr; // The variable that says how many elements of the array are in use.
    int elementIndex = 0;
    wxString helpFile;
    wxString helpKey;
    eHelpState helpState = eHelpState::NotEdited;
    const eCGroup* configNode = nullptr; // Null for the root.

    ePItem() = default;
    explicit ePItem(const eCGroup& node);
    virtual ~ePItem();

    bool isWithinCount() const;
    void setRuleState(bool state);
    void setHelp(const wxString& file, const wxString& key, const std::vector<wxString>& keyStack);
    // The item's help page: its entry's header, "--" and its body. The scope's document, read when the description
    // was loaded, is parsed when the first of its items is asked.
    const wxString& helpText() const;
    void setHelpText(const wxString& text) { m_helpText = text; }
    void addBoundProperty(eIBoundProperty* property);
    void removeBoundProperty(eIBoundProperty* property);

protected:
    std::vector<eIBoundProperty*> m_boundProperties;

private:
    wxString m_helpText;
};

struct ePGroup : ePItem
{
    using ePItem::ePItem;
};

struct ePScope : ePGroup
{
    eStructFlags flags;

    ePScope(const eCGroup& node, const eControlBlock& rules) : ePGroup(node), flags(rules) {}
};

// Something held in the image.
struct ePEntry : ePItem
{
    int32_t base;
    eMapItem* item;

    ePEntry(const eCGroup& node, eMapItem& described, int32_t address) : ePItem(node), base(address), item(&described)
    {
    }
};

// One variable, or one field of one structure instance. `base` is the address to which the item's offset is added.
struct ePProperty : ePEntry
{
    std::optional<int> paramListOverride;
    std::optional<wxString> unitOverride;
    std::optional<int32_t> minOverride;
    std::optional<int32_t> maxOverride;
    std::optional<double> dividerOverride;
    std::vector<eStructFlags*> dependents; // The rules that read it.

    using ePEntry::ePEntry;

    int32_t getRawValue() const;
    eResourceType getResourceType() const; // Of its paramlist.
    bool isOutputSelector() const;
    void addDependent(eStructFlags* rules);
    // Call after writing the value: updates what shows it, and evaluates the rules that read it.
    void onValueChanged();
};

// One structure instance. `base` is its own address.
struct ePStructure : ePEntry
{
    eStructFlags flags;
    uint16_t channel = noOwnChannel;

    ePStructure(const eCGroup& node, eMapItem& described, int32_t address, const eControlBlock& rules)
        : ePEntry(node, described, address), flags(rules)
    {
    }
};

struct ePChannel : ePItem
{
    uint16_t channel = noOwnChannel;

    using ePItem::ePItem;
};

struct ePTable : ePItem
{
    int table = 0; // Its index in the memory map.
    uint16_t channel = noOwnChannel;

    using ePItem::ePItem;
};

struct ePMaster : ePItem
{
    using ePItem::ePItem;
};

// Finds an item below `root` by a path of ids, which may hold "." and "..". Groups, properties and channels are
// transparent; a group is matched only with `matchGroups`.
ePItem* findItemByPath(ePItem& root, const wxString& path, bool matchGroups);
