/*
 * Keeps one edit for each help entry and marks it as changed while its text differs from the
 * stored one, then works out from the items' own states which icon a tree item gets.
 */
#include "Model/Help/HelpEdits.h"

#include <algorithm>

namespace
{
wxString withLineFeeds(wxString text)
{
    text.Replace("\r\n", "\n");
    return text;
}
}

bool isSameHelpText(const wxString& a, const wxString& b)
{
    return withLineFeeds(a) == withLineFeeds(b);
}

bool eHelpEdits::setText(const eHelpEntryKey& key, const wxString& text, const wxString& stored)
{
    // A new key starts unmarked, so its first text reports a change only if it differs from the
    // stored one.
    eEdit& edit = m_edits[key];
    edit.text = text;
    const bool changed = !isSameHelpText(text, stored);
    return std::exchange(edit.changed, changed) != changed;
}

bool eHelpEdits::isChanged(const eHelpEntryKey& key) const
{
    const auto found = m_edits.find(key);
    return found != m_edits.end() && found->second.changed;
}

std::optional<wxString> eHelpEdits::editedText(const eHelpEntryKey& key) const
{
    const auto found = m_edits.find(key);
    // An entry typed back to its stored text stays in the map unmarked and counts as having no
    // edit.
    if (found == m_edits.end() || !found->second.changed)
        return std::nullopt;
    return found->second.text;
}

void eHelpEdits::forget(const eHelpEntryKey& key)
{
    m_edits.erase(key);
}

bool eHelpEdits::empty() const
{
    // Unmarked entries may remain, so the map's own size would not do.
    return std::ranges::none_of(m_edits, [](const auto& edit) { return edit.second.changed; });
}

bool isHelpBranchComplete(const ePItem& item)
{
    bool complete = item.helpState == eHelpState::Edited;
    for (const auto& child : item.children)
        complete = isHelpBranchComplete(*child) && complete;
    return complete;
}

eHelpIcon helpIconOf(const ePItem& item)
{
    if (item.helpState != eHelpState::Edited)
        return eHelpIcon::cross;
    return isHelpBranchComplete(item) ? eHelpIcon::tick : eHelpIcon::question;
}
