#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

struct eCGroup;
struct eControlBlock;
struct eControlRule;
struct ePItem;
struct ePProperty;

// The control rules of one scope or structure instance, bound to that instance's items.
class eStructFlags
{
public:
    explicit eStructFlags(const eControlBlock& block);
    eStructFlags(const eStructFlags&) = delete;
    eStructFlags& operator=(const eStructFlags&) = delete;

    void linkNode(ePItem& item, const eCGroup& node);
    // Looks the inputs that no item of the instance matched up as paths from `root`.
    void linkInputsByPath(ePItem& root, const wxString& instancePath);
    void reportUnlinked(const wxString& kindWord, const wxString& instanceId) const;

    // A target is shown when every rule that names it says so.
    void evaluate();

private:
    void linkInput(size_t slot, ePItem& item);
    bool holds(const eControlRule& rule) const;
    void apply(bool active, const std::vector<eControlRule>& rules);

    const eControlBlock& m_block;
    std::vector<ePProperty*> m_inputs;
    std::vector<ePItem*> m_targets;
    std::vector<uint8_t> m_flags;
};
