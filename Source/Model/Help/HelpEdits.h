// The help author's unsaved texts, entry by entry, and how complete the help of a branch is. The help editor and the
// dead items overview share them; a tree item shows "*" while its entry is changed.
#pragma once

#include "Model/Description/ProjectItem.h"

#include <compare>
#include <map>
#include <optional>
#include <wx/string.h>

struct eHelpEntryKey
{
    wxString file;
    wxString id;

    auto operator<=>(const eHelpEntryKey& other) const
    {
        if (const int byFile = file.compare(other.file))
            return byFile <=> 0;
        return id.compare(other.id) <=> 0;
    }
    bool operator==(const eHelpEntryKey&) const = default;
};

// CR LF and LF count as the same line end.
bool isSameHelpText(const wxString& a, const wxString& b);

class eHelpEdits
{
public:
    // The user's text for the entry, compared with what is stored. True when the entry's mark appeared or went.
    bool setText(const eHelpEntryKey& key, const wxString& text, const wxString& stored);
    bool isChanged(const eHelpEntryKey& key) const;
    // The text to show: the unsaved one while the entry is changed.
    std::optional<wxString> editedText(const eHelpEntryKey& key) const;
    // Saved, or reverted: the mark goes.
    void forget(const eHelpEntryKey& key);
    bool empty() const;
    void clear() { m_edits.clear(); }

private:
    struct eEdit
    {
        wxString text;
        bool changed = false;
    };
    std::map<eHelpEntryKey, eEdit> m_edits;
};

// The icons of the help tree: "cross" for an item whose own help is not edited, "tick" for an edited item whose
// branch is all edited, "question" for an edited item with something below it that is not.
enum class eHelpIcon : int
{
    cross = 0,
    tick = 1,
    question = 2
};

eHelpIcon helpIconOf(const ePItem& item);
bool isHelpBranchComplete(const ePItem& item);
