/*
 * Turns the rows of a command table into buttons, tools and popup menu entries, whose events lead
 * back to the table by id, so that one handler serves a command wherever it appears. The rows have
 * to be added first: bindMenus binds the ids known at that moment, and the controls take their
 * labels and icons from the rows as they are built. Section headings also register their mnemonic
 * letters, which focusLabelTarget matches against Alt keys.
 */
#include "SmallDevice/Windows/TarselControls.h"

#include "SmallDevice/Windows/TarselCommands.h"
#include "SmallDevice/Windows/TarselLists.h"

#include "UI/wx/IconLibrary.h"
#include "UI/wx/MenuItems.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

void eTSCommandControls::add(eCommand row, eCommandTable::eHandler run)
{
    if (row.place.empty() || row.place == commandPlace::menu)
        row.place = tarselPlace::window;
    m_commands.add(std::move(row), std::move(run));
}

void eTSCommandControls::bindMenus()
{
    // A tool sends the same event type as a menu entry, so this one binding for each id serves the
    // tool bars and the popup menus.
    for (const int id : m_commands.ids())
        m_window.Bind(
            wxEVT_MENU, [this](wxCommandEvent& event) { m_commands.run(event.GetId()); }, id);
}

wxButton* eTSCommandControls::button(wxWindow* parent, int id)
{
    const eCommand* row = m_commands.find(id);
    auto* button = new wxButton(parent, id, row ? row->label : wxString{});
    m_window.Bind(
        wxEVT_BUTTON, [this](wxCommandEvent& event) { m_commands.run(event.GetId()); }, id);
    return button;
}

wxToolBar* eTSCommandControls::toolBar(wxWindow* parent, std::initializer_list<int> ids)
{
    auto* bar = new wxToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, "toolbar");
    for (const int id : ids)
    {
        const eCommand* row = m_commands.find(id);
        if (!row)
            continue;
        // "Add (Insert)": the tip names the key where the command has one.
        const wxString key = eCommandTable::shortcutTextOf(*row);
        const wxString tip = eCommandTable::titleOf(*row) + (key.empty() ? wxString{} : " (" + key + ")");
        bar->AddTool(id, tip, theIconLibrary->getBitmap(row->icon), theIconLibrary->getDisabledBitmap(row->icon),
                     wxITEM_NORMAL, tip);
    }
    // Needed after the last AddTool, as added tools do not appear until the bar is realized.
    bar->Realize();
    return bar;
}

wxSizer* eTSCommandControls::section(wxWindow* control, const char* caption, wxToolBar* bar)
{
    auto* box = new wxBoxSizer(wxVERTICAL);
    auto* label = tarselView::headingLabel(control->GetParent(), caption);
    // The heading is created after its control and would follow it in the tab order. On Windows a
    // static text's mnemonic leads to the control after it, so the heading has to come first.
    label->MoveBeforeInTabOrder(control);
    addLabelTarget(caption, control);
    if (bar)
    {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(label, 1, wxALIGN_BOTTOM | wxRIGHT, 10);
        line->Add(bar, 0, wxEXPAND | wxALL, 2);
        box->Add(line, 0, wxEXPAND);
    }
    else
        box->Add(label);
    box->Add(control, 100, wxEXPAND);
    return box;
}

void eTSCommandControls::addLabelTarget(const wxString& label, wxWindow* control)
{
    // "&Devices" registers D. A label without "&", or with it as the last character, registers
    // nothing.
    const int at = label.Find('&');
    if (at != wxNOT_FOUND && static_cast<size_t>(at) + 1 < label.length())
        m_labelTargets.emplace_back(wxToupper(label[static_cast<size_t>(at) + 1]), control);
}

bool eTSCommandControls::focusLabelTarget(const wxKeyEvent& event, wxNotebook* pages)
{
    // Alt has to be the only modifier: Ctrl+Alt, which AltGr can produce, is left alone.
    if (event.GetModifiers() != wxMOD_ALT)
        return false;
    for (const auto& [letter, control] : m_labelTargets)
    {
        // The letters are compared in upper case. A disabled control is passed over, so another
        // one registered with the same letter can still take the key.
        if (wxToupper(event.GetKeyCode()) != letter || !control->IsEnabled())
            continue;
        // A section on the page not shown brings its page forward.
        for (size_t page = 0; pages && page < pages->GetPageCount(); ++page)
            if (pages->GetPage(page)->IsDescendant(control) && pages->GetSelection() != static_cast<int>(page))
                pages->SetSelection(page);
        // Checked after the page change, because a control on a page in the background counts as
        // not shown until then.
        if (control->IsShownOnScreen())
        {
            control->SetFocus();
            return true;
        }
    }
    return false;
}

void eTSCommandControls::popupMenu(std::span<const int> ids)
{
    // Built anew for each popup, so isEnabled is asked at the moment of opening; a row without
    // that function counts as enabled.
    wxMenu menu;
    for (const int id : ids)
    {
        if (id == separator)
            menu.AppendSeparator();
        else if (const eCommand* row = m_commands.find(id))
        {
            // Plain items, without the tool bar's icons, and without the keys that the desktop would show for the
            // standard ones, Open and Save: the window binds none.
            appendMenuItem(menu, id, row->label)->Enable(!row->isEnabled || row->isEnabled());
        }
    }
    // Returns once the menu has closed, so the local menu lives long enough. The choice arrives at
    // m_window, where bindMenus has bound the ids.
    m_window.PopupMenu(&menu);
}
