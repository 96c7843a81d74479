// The pages that the help pane has shown, as HTML, for its previous and next buttons: the last 19 can be reached.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <wx/string.h>

class eHelpHistory
{
public:
    static constexpr int slotCount = 20; // The last one only takes what a full history rotates out.
    static constexpr uint8_t lastReachable = 18;
    static constexpr uint8_t empty = 255;

    // Before a new page: forgets every page after the current one.
    void discardAfterCurrent();
    // The page just shown becomes the newest.
    void push(const wxString& html);

    // The page to show for "previous" or "next", which is then pushed again; none when there is none.
    std::optional<wxString> stepBack();
    std::optional<wxString> stepForward();

    bool canGoBack() const { return m_position != empty && m_position != 0; }
    bool canGoForward() const;
    uint8_t position() const { return m_position; }
    const wxString& slot(int index) const { return m_slots[index]; }

private:
    std::array<wxString, slotCount> m_slots;
    uint8_t m_position = empty;
};
