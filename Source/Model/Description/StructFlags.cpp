/*
 * Turns a block of control rules into a shown or hidden state for the items of one instance.
 * Inputs and targets live in vectors whose slots match the block's name lists; linkNode() fills
 * them by id, linkInputsByPath() then tries the inputs still empty, and reportUnlinked() lists
 * what stayed unbound. evaluate() clears the flags, lets apply() walk the rule tree and passes the
 * outcome on to each bound target.
 */
#include "Model/Description/StructFlags.h"

#include "Common/Trace.h"
#include "Model/Description/ConfigNode.h"
#include "Model/Description/ProjectItem.h"

#include <algorithm>

namespace
{
// Bits that gather in one flag per target. One rule for and one against give 2 | 1 = 3, which is
// not someRuleSaysOn alone, so a single "off" hides the target.
constexpr uint8_t someRuleSaysOff = 1;
constexpr uint8_t someRuleSaysOn = 2;

// Gives names.size() for an unknown name, which the callers test for.
size_t slotOf(const std::vector<wxString>& names, const wxString& name)
{
    return std::ranges::find(names, name) - names.begin();
}
}

eStructFlags::eStructFlags(const eControlBlock& block)
    : m_block(block), m_inputs(block.inputNames.size()), m_targets(block.targetNames.size()),
      m_flags(block.targetNames.size())
{
}

void eStructFlags::linkNode(ePItem& item, const eCGroup& node)
{
    if (node.id.empty())
        return;
    if (const size_t slot = slotOf(m_block.inputNames, node.id); slot < m_inputs.size())
        linkInput(slot, item);
    if (const size_t slot = slotOf(m_block.targetNames, node.id); slot < m_targets.size())
        m_targets[slot] = &item;
}

void eStructFlags::linkInput(size_t slot, ePItem& item)
{
    if (auto* property = dynamic_cast<ePProperty*>(&item))
    {
        m_inputs[slot] = property;
        property->addDependent(this);
    }
    else
        debugWarning("<control> rule input '%s' is not a variable.", m_block.inputNames[slot]);
}

void eStructFlags::linkInputsByPath(ePItem& root, const wxString& instancePath)
{
    for (size_t slot = 0; slot < m_inputs.size(); ++slot)
    {
        // A match inside the instance goes before one found by path.
        if (m_inputs[slot])
            continue;
        const wxString& name = m_block.inputNames[slot];
        const bool relative = name.StartsWith("./") || name.StartsWith("../");
        if (ePItem* item = findItemByPath(root, relative ? instancePath + "/" + name : name, false))
            linkInput(slot, *item);
    }
}

void eStructFlags::reportUnlinked(const wxString& kindWord, const wxString& instanceId) const
{
    wxString lines;
    for (size_t slot = 0; slot < m_inputs.size(); ++slot)
    {
        if (!m_inputs[slot])
            lines << " - input variable not found: " << m_block.inputNames[slot] << "\n";
    }
    for (size_t slot = 0; slot < m_targets.size(); ++slot)
    {
        if (!m_targets[slot])
            lines << " - target property not found: " << m_block.targetNames[slot] << "\n";
    }
    if (!lines.empty())
        debugWarning("Linking <control> for %s '%s':\n\n%s", kindWord, instanceId, lines);
}

void eStructFlags::evaluate()
{
    std::ranges::fill(m_flags, 0);
    apply(true, m_block.rules);
    for (size_t slot = 0; slot < m_targets.size(); ++slot)
    {
        if (m_targets[slot])
            m_targets[slot]->setRuleState(m_flags[slot] == someRuleSaysOn);
    }
}

bool eStructFlags::holds(const eControlRule& rule) const
{
    // An unbound left side makes the rule false, which turns its negated targets on while the rule
    // is active.
    if (rule.leftSlot < 0 || !m_inputs[rule.leftSlot])
        return false;
    int32_t right = rule.rightValue;
    if (rule.rightKind == eControlOperand::Identifier)
    {
        const ePProperty* input = m_inputs[rule.rightValue];
        right = input ? input->getRawValue() : 0;
    }
    return compareControlValues(m_inputs[rule.leftSlot]->getRawValue(), rule.op, right);
}

void eStructFlags::apply(bool active, const std::vector<eControlRule>& rules)
{
    for (const eControlRule& rule : rules)
    {
        // Under a parent that fails, `active` is false and even negated targets get "off"; the
        // children are still visited so that theirs do too.
        const bool holding = active && holds(rule);
        for (const eControlTarget& target : rule.targets)
            m_flags[target.slot] |= active && holding != target.negated ? someRuleSaysOn : someRuleSaysOff;
        apply(holding, rule.children);
    }
}
