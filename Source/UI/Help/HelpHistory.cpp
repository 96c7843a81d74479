#include "UI/Help/HelpHistory.h"

#include <algorithm>

void eHelpHistory::discardAfterCurrent()
{
    if (m_position + 2 < slotCount)
        std::fill(m_slots.begin() + m_position + 2, m_slots.end(), wxString{});
}

void eHelpHistory::push(const wxString& html)
{
    if (m_position < lastReachable || m_position == empty)
        ++m_position; // 255 becomes 0.
    else
        std::rotate(m_slots.begin(), m_slots.begin() + 1, m_slots.end());
    m_slots[m_position] = html;
}

std::optional<wxString> eHelpHistory::stepBack()
{
    if (!canGoBack())
        return std::nullopt;
    wxString page = m_slots[m_position - 1];
    m_position -= 2; // The push that follows brings it to the previous slot; from 1 it wraps through 255 to 0.
    return page;
}

std::optional<wxString> eHelpHistory::stepForward()
{
    return canGoForward() ? std::optional{m_slots[m_position + 1]} : std::nullopt;
}

bool eHelpHistory::canGoForward() const
{
    return m_position <= lastReachable - 1 && !m_slots[m_position + 1].empty();
}
