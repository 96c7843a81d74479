// Where the settings grids and the help pane meet, so that neither knows the other: a grid offers the help of the
// setting that it has selected and says when it selects another, and the help pane, while it exists, follows.
#pragma once

#include "Common/Signal.h"
#include "Common/Single.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class eSettingHelp
{
public:
    // The help page text of the grid's selected setting; nothing when none is selected.
    using eSelectedHelp = std::function<std::optional<wxString>()>;
    using eFollower = std::function<void(const wxString& text)>;

    // A grid, for as long as it keeps the subscription.
    [[nodiscard]] eSubscription offer(eSelectedHelp selectedHelp);
    // A grid has selected another setting. Its text is asked for only when the help pane follows: it may be parsed
    // from its document for that.
    void selected(const std::function<wxString()>& text) const;

    // The help pane, for as long as it keeps the subscription.
    [[nodiscard]] eSubscription follow(eFollower follower);

    bool hasGrid() const;
    // The help of the setting selected in the first grid that is still there; nothing without a grid or a selection.
    std::optional<wxString> selectedHelp() const;

private:
    std::vector<std::weak_ptr<eSelectedHelp>> m_grids;
    std::vector<std::weak_ptr<eFollower>> m_followers;
};

inline eSingle<eSettingHelp> theSettingHelp;
