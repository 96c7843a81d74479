// Lists every command that can run, each with its key, a page for each place where commands apply; and lets the user
// change the keys that are not fixed. It edits theKeyBindings in place.
#pragma once

#include "UI/wx/KeyBindings.h"

#include <vector>

#include <wx/dialog.h>
#include <wx/treebase.h>

struct eCommand;
class wxNotebook;
class wxTreeListCtrl2;

class eKeysWizardDialog : public wxDialog
{
public:
    explicit eKeysWizardDialog(wxWindow* parent);

    // Anything but OK puts the bindings back as they were.
    int ShowModal() override;

    // Gives the action the shortcut, unless it is refused or the user will not take it from another action.
    void assignShortcut(eKey action, const eShortcut& shortcut);

private:
    struct Row
    {
        wxTreeListCtrl2* list = nullptr;
        wxTreeItemId item;
        const eCommand* command = nullptr;
    };

    void addPage(const wxString& place, const std::vector<const eCommand*>& commands);
    const Row* currentRow() const;
    eKey currentAction() const;
    void clearCurrent();
    void sayFixed();
    void startCapture();
    void showShortcuts();
    void restoreDefaults();
    void OnCharHook(wxKeyEvent& event);

    eKeyBindings m_backup;
    wxNotebook* m_pages;
    std::vector<Row> m_rows;
    eKey m_capturing = eKEY_NONE; // The action that the next key goes to.
};
