#pragma once

#include <wx/string.h>

#include <memory>

// The base of whatever a controller attaches to its tabs.
class Switchable
{
public:
    virtual ~Switchable() = default;
};

using eTabData = std::shared_ptr<Switchable>;

// Gives a tab strip's tabs their meaning. An index is the tab's place at the time of the call.
class eTabsController
{
public:
    // byOwner is what the strip's owner passed when it selected the tab; false when the user did.
    virtual void OnTabChanged(int index, eTabData data, bool byOwner) = 0;

    virtual bool canAddTab() { return true; }
    // A tab was appended; the result becomes its data.
    virtual eTabData addTab(int index, const wxString& name) = 0;

    virtual bool canDuplicateTab(int /*index*/, eTabData) { return true; }
    // A copy was inserted at index + 1; the result becomes its data.
    virtual eTabData OnTabDuplicated(int index, eTabData data, const wxString& name) = 0;

    // Between these two a neighbour becomes current, if the closing tab was.
    virtual void onTabClosing(int /*index*/, eTabData) {}
    virtual void OnTabClosed(int /*index*/, eTabData) {}

    virtual bool canRenameTab(int /*index*/, eTabData, const wxString& /*name*/) { return true; }
    virtual void onTabRenamed(int /*index*/, eTabData, const wxString& /*name*/, bool /*newTab*/) {}
    // A rename ended, whether accepted, refused or cancelled.
    virtual void onAfterTabRename(int /*index*/, eTabData) {}

    // The tab that was at the index has swapped places with its neighbour.
    virtual void moveTabLeft(int /*index*/, eTabData) {}
    virtual void moveTabRight(int /*index*/, eTabData) {}

    virtual void onTabClicked() {}

protected:
    ~eTabsController() = default;
};
