#pragma once

#include "Common/Signal.h"
#include "Common/Single.h"
#include "UI/Graphs/GraphTab.h"
#include "UI/Panes/LayoutSection.h"

#include <memory>

// The tabs of the graph log, kept in the layout. There is always at least one.
class eGraphTabs : public eLayoutSection
{
public:
    eGraphTabs();

    const std::vector<std::shared_ptr<eGraphTab>>& tabs() const { return m_tabs; }

    std::shared_ptr<eGraphTab> addGraphTab(eGraphTab tab) { return insertGraphTab(std::move(tab), m_tabs.size()); }
    std::shared_ptr<eGraphTab> insertGraphTab(eGraphTab tab, size_t index);
    void removeGraphTab(const eGraphTab& tab);
    void moveGraphTabLeft(const eGraphTab& tab) { moveGraphTab(tab, -1); }
    void moveGraphTabRight(const eGraphTab& tab) { moveGraphTab(tab, +1); }
    void renameGraphTab(eGraphTab& tab, const wxString& name);

    void load(const wxXmlNode* element) override;
    void save(wxXmlNode& element) const override;
    void rebindChannels() override { forEachRow(&eGraphRow::rebindChannels); }
    void rebindChannelsByName() override { forEachRow(&eGraphRow::rebindChannelsByName); }

    // The list or a name changed; not what a tab shows.
    eSignal<> changed;

private:
    ptrdiff_t indexOf(const eGraphTab& tab) const;
    void moveGraphTab(const eGraphTab& tab, int direction);
    void forEachRow(void (eGraphRow::*action)());

    std::vector<std::shared_ptr<eGraphTab>> m_tabs;
};

inline eSingle<eGraphTabs> theGraphTabs;
