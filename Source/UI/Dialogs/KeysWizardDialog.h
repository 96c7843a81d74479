// Lets the user change the shortcuts. It edits theKeyBindings in place.
#pragma once

#include "UI/wx/KeyBindings.h"

#include <wx/dialog.h>
#include <wx/treebase.h>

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
    };

    void addPage(const wxString& title, eKeyContext context);
    eKey currentAction() const;
    void startCapture();
    void showShortcuts();
    void restoreDefaults();
    void OnCharHook(wxKeyEvent& event);

    eKeyBindings m_backup;
    wxNotebook* m_pages;
    std::array<Row, eKEY_NONE> m_rows;
    eKey m_capturing = eKEY_NONE; // The action that the next key goes to.
};
