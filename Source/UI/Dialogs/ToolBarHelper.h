#pragma once

#include "UI/Panes/Commands.h"

#include <wx/event.h>

#include <initializer_list>
#include <span>

class eAdapter;
class wxDialog;
class wxToolBar;
struct eFileRequest;

// What the tool bar asks of an element's dialog.
class eIElementDialog
{
public:
    // Tells the user what is wrong.
    virtual bool validate() = 0;
    virtual void storeToElement() = 0;
    virtual void loadFromElement() = 0;

protected:
    ~eIElementDialog() = default;
};

namespace elementTool
{
constexpr int openParameters = 8226;
constexpr int saveParameters = 8227;
constexpr int restoreDefaults = 8228;
}

// A flat bar of such tools.
wxToolBar* makeElementToolBar(wxWindow* parent, std::initializer_list<int> tools);

// Makes Ctrl+Enter, wherever in the dialog it is pressed, act as the OK button.
void bindOkShortcut(wxDialog* dialog);
// Lists the keys of the element dialogs.
void addElementDialogCommands(eCommandTable& commands);

// The tool bar at the top of an element's dialog, and the element files that it opens and saves. A member of the
// dialog.
class eToolBarHelper : public wxEvtHandler
{
public:
    // Both put the tool bar first in the dialog's sizer and size the dialog. The name is proposed for the file.
    void createForElementDialog(eIElementDialog* element, wxDialog* dialog, const eAdapter& adapter,
                                const wxString& elementName);

    // Opening and saving are disabled.
    void create(wxDialog* dialog, const eAdapter& adapter) { createForElementDialog(nullptr, dialog, adapter, {}); }

    void loadElementFile() const;
    void saveElementFile() const;
    // The manual's topic for F1 and the Help tool: the element kind's name, or the dialog's title.
    wxString helpTopic() const;

private:
    friend void addElementDialogCommands(eCommandTable& commands);
    using eDialogKey = eFixedKey<void (*)(wxDialog&)>;
    static std::span<const eDialogKey> dialogKeys();

    eFileRequest fileRequest(const wxString& title) const;
    void onKey(wxKeyEvent& event);

    eIElementDialog* m_element = nullptr;
    wxDialog* m_dialog = nullptr;
    const eAdapter* m_adapter = nullptr;
    wxString m_elementName;
};
