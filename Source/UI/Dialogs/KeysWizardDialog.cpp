/*
 * Lets the user change keyboard shortcuts, with one notebook page of commands for each place.
 * Changes go straight into `theKeyBindings`; the constructor's copy of it is put back by
 * `ShowModal` unless the dialog ends with OK. `m_rows` ties each list item to its command, and the
 * methods find the selected command through it. A change starts in `startCapture`, which notes the
 * action; `OnCharHook` then hands the next usable key to `assignShortcut`, and `showShortcuts`
 * ends the capture and writes the shortcuts anew.
 */
#include "UI/Dialogs/KeysWizardDialog.h"

#include "Common/Prompter.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Panes/Commands.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"
#include "UI/wx/TreeListCtrl.h"

#include <wx/notebook.h>

#include <limits>

namespace
{
constexpr int shortcutColumn = 1;
constexpr int tabPadding = 32; // What GTK adds to a tab's text, besides the notebook's own borders.

// The places with changeable keys first, in a fixed order; the others as their commands were added.
std::vector<std::pair<wxString, std::vector<const eCommand*>>> commandsByPlace()
{
    // The four places are entered empty to fix the order of their tabs; a place met later goes to
    // the end.
    std::vector<std::pair<wxString, std::vector<const eCommand*>>> places;
    for (const char* place : {commandPlace::menu, commandPlace::table, commandPlace::graphLog, commandPlace::scope})
        places.push_back({place, {}});
    for (const eCommand* command : theCommands->offered())
    {
        auto found = std::ranges::find(places, command->place, [](const auto& each) { return each.first; });
        if (found == places.end())
            found = places.insert(places.end(), {command->place, {}});
        found->second.push_back(command);
    }
    // `addPage` selects the first item of its list, so a place without commands must not reach it.
    std::erase_if(places, [](const auto& each) { return each.second.empty(); });
    // Those that have a key action first, by its number, whichever feature added them; the others after them, as they
    // were added.
    for (auto& [place, commands] : places)
    {
        std::ranges::stable_sort(commands, {}, [](const eCommand* command) {
            // Commands with the actions 7, none and 3 come out as 3, 7, none.
            return command->action == eKEY_NONE ? std::numeric_limits<int>::max() : static_cast<int>(command->action);
        });
    }
    return places;
}

wxString shortcutColumnText(const eCommand& command)
{
    const wxString text = eCommandTable::shortcutTextOf(command);
    return command.action == eKEY_NONE && !text.empty() ? text + " (fixed)" : text;
}
}

eKeysWizardDialog::eKeysWizardDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Shortcuts wizard", wxDefaultPosition, {700, 600},
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_backup(*theKeyBindings), m_pages(new wxNotebook(this, wxID_ANY))
{
    bindDialogHelp(this, eHelpTopic::customizeKeys);
    for (const auto& [place, commands] : commandsByPlace())
        addPage(place, commands);
    showShortcuts();

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // `action` is copied into the handler, which runs long after the constructor's locals have
    // gone.
    const auto addButton = [&](const wxString& label, std::function<void()> action) {
        auto* button = new wxButton(this, wxID_ANY, label);
        button->Bind(wxEVT_BUTTON, [action](wxEvent&) { action(); });
        buttons->Add(button, wxSizerFlags().CentreVertical().Border(wxRIGHT));
    };
    addButton("C&hange", [this] { startCapture(); });
    addButton("C&lear", [this] { clearCurrent(); });
    addButton("Restore default", [this] { restoreDefaults(); });
    buttons->AddStretchSpacer();
    buttons->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pages, wxSizerFlags(1).Expand().DoubleBorder());
    sizer->Add(new wxStaticText(
                   this, wxID_ANY,
                   "Double-click a row or press Enter, then press its new shortcut. A fixed one cannot be changed."),
               wxSizerFlags().DoubleBorder(wxLEFT | wxRIGHT | wxBOTTOM));
    sizer->Add(buttons, wxSizerFlags().Expand().DoubleBorder(wxLEFT | wxBOTTOM));
    SetSizer(sizer);
    scaleDialogLayout(this);
    // Every page's tab in sight, as far as the screen allows.
    int tabsWidth = 2 * tabPadding;
    // Tabs with texts of 60 and 80 pixels need 64 + 92 + 112 = 268; if the notebook is 200 wide,
    // the dialog grows by the missing 68.
    for (size_t page = 0; page < m_pages->GetPageCount(); ++page)
        tabsWidth += GetTextExtent(m_pages->GetPageText(page)).x + tabPadding;
    if (tabsWidth > m_pages->GetSize().x)
        setClampedSizeCentred(this, GetClientSize().x + tabsWidth - m_pages->GetSize().x, GetClientSize().y);

    // Bound after `bindDialogHelp`, whose handler takes F1: the handler bound last runs first, so
    // during a capture F1 can be a new shortcut, and otherwise `Skip` lets it open the help.
    Bind(wxEVT_CHAR_HOOK, &eKeysWizardDialog::OnCharHook, this);
    // The events of the lists rise to the dialog, so one binding serves all pages. Binding only
    // now keeps the filling of the pages from calling these handlers.
    Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxEvent&) { startCapture(); });
    Bind(wxEVT_TREE_SEL_CHANGED, [this](wxEvent&) { showShortcuts(); });
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxEvent&) { showShortcuts(); });
    if (wxWindow* page = m_pages->GetCurrentPage())
        page->SetFocus();
}

int eKeysWizardDialog::ShowModal()
{
    const int result = wxDialog::ShowModal();
    if (result != wxID_OK)
        *theKeyBindings = m_backup;
    return result;
}

void eKeysWizardDialog::assignShortcut(eKey action, const eShortcut& shortcut)
{
    if (!theKeyBindings->isAction(action))
        return;
    eKeyBinding& binding = theKeyBindings->binding(action);
    // Either the number of the action that holds the shortcut or one of the values `reservedKey`
    // and `noAction`, which must be ruled out before the cast to `eKey` below.
    const int conflict = theKeyBindings->findConflict(shortcut, binding.context);
    // A key of 0 clears the binding, so the rule on one-key shortcuts does not apply to it.
    if (shortcut.key != 0 && !eKeyBindings::isAllowedShortcut(binding.context == eKeyContext::global, shortcut))
    {
        showMessageBox("You cannot assign one-key shortcuts other than F1-F12 to menu items. Use a modifier such as: "
                       "control, alt or shift.");
    }
    else if (conflict == eKeyBindings::reservedKey)
        showMessageBox("This shortcut is reserved. Please use a different combination.");
    else if (conflict == eKeyBindings::noAction || conflict == action)
        binding.assign(shortcut);
    else
    {
        eKeyBinding& other = theKeyBindings->binding(static_cast<eKey>(conflict));
        const wxString question =
            other.shortcutText() + " is already assigned to " + other.name + ". \nDo you want to take over?";
        if (showMessageBox(question, wxYES_NO | wxICON_QUESTION) == wxYES)
        {
            // The other action loses the shortcut first, so that the two do not share it; on No
            // both stay as they were.
            other.clear();
            binding.assign(shortcut);
        }
    }
    // Reached after a refusal too, so the user has to start a new capture to try again.
    showShortcuts();
}

void eKeysWizardDialog::addPage(const wxString& place, const std::vector<const eCommand*>& commands)
{
    auto* list = new wxTreeListCtrl2(m_pages, wxTR_HIDE_ROOT | wxTR_ROW_LINES);
    list->AddColumn("Name", dpiScaleX(410));
    list->AddColumn("Shortcut", dpiScaleX(230));
    const wxTreeItemId root = list->AddRoot({});
    for (const eCommand* command : commands)
        m_rows.push_back({list, list->AppendItem(root, eCommandTable::titleOf(*command)), command});
    list->SelectItem(list->GetItemChildren(root).front());
    m_pages->AddPage(list, place);
}

const eKeysWizardDialog::Row* eKeysWizardDialog::currentRow() const
{
    const auto* list = static_cast<wxTreeListCtrl2*>(m_pages->GetCurrentPage());
    const wxTreeItemId item = list->GetSelection();
    // The result points into `m_rows`, so it holds only until a row is added.
    const auto found =
        std::ranges::find_if(m_rows, [&](const Row& row) { return row.list == list && row.item == item; });
    return found == m_rows.end() ? nullptr : &*found;
}

eKey eKeysWizardDialog::currentAction() const
{
    const Row* row = currentRow();
    return row ? row->command->action : eKEY_NONE;
}

void eKeysWizardDialog::clearCurrent()
{
    // `currentAction` gives `eKEY_NONE` both for a fixed command and for no selection; only the
    // first deserves the message.
    if (currentRow() && currentAction() == eKEY_NONE)
        sayFixed();
    else
        assignShortcut(currentAction(), {});
}

void eKeysWizardDialog::sayFixed()
{
    showMessageBox("The shortcut of this command cannot be changed.", wxOK | wxICON_INFORMATION);
}

void eKeysWizardDialog::startCapture()
{
    const Row* row = currentRow();
    if (!row)
        return;
    if (row->command->action == eKEY_NONE)
        return sayFixed();
    m_capturing = row->command->action;
    row->list->SetItemText(row->item, shortcutColumn, "Press the keys, or Esc...");
    row->list->SetFocus();
}

// Also ends a capture.
void eKeysWizardDialog::showShortcuts()
{
    m_capturing = eKEY_NONE;
    // All rows are rewritten, since a takeover changes two of them and the defaults may change
    // many; this also removes the prompt of a capture.
    for (const Row& row : m_rows)
        row.list->SetItemText(row.item, shortcutColumn, shortcutColumnText(*row.command));
}

void eKeysWizardDialog::restoreDefaults()
{
    // Cancel still undoes this, as the copy in `m_backup` is left alone.
    if (showMessageBox("Do you want to restore default shortcuts?", wxYES_NO | wxICON_QUESTION) == wxYES)
        theKeyBindings->loadDefaults();
    showShortcuts();
}

void eKeysWizardDialog::OnCharHook(wxKeyEvent& event)
{
    const eShortcut pressed = eShortcut::fromEvent(event);
    // The key is tried without its modifiers: for Ctrl+K the press of Ctrl alone has no text and
    // the capture waits on, then K completes it.
    const bool isModifierOrNameless = eShortcut{pressed.key}.shortcutText().empty();
    // During a capture no key is skipped, so Escape ends the capture without closing the dialog,
    // and Enter does not press a button.
    if (m_capturing == eKEY_NONE)
        event.Skip();
    else if (pressed == eShortcut{WXK_ESCAPE})
        showShortcuts();
    else if (!isModifierOrNameless)
        assignShortcut(m_capturing, pressed);
}
