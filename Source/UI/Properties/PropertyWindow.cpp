/*
 * Lays a property grid over a row of buttons and runs the two as a modal dialog. The buttons end
 * in the virtual onOK(), onCancel() and onAssign(), so a derived window changes what they do by
 * overriding them. showModal() measures the grid to choose the window's size and the splitter's
 * place, so the rows should be there before it is called. Calls that take an item pass over one
 * that has no row yet.
 */
#include "UI/Properties/PropertyWindow.h"

#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace
{
constexpr wxWindowID assignId = 8289;
constexpr int buttonBorder = 5;
constexpr int spareHeight = 12;
}

ePropertyWindow::ePropertyWindow(wxWindow* parent, const wxString& title, eButtonSet buttonSet)
    : wxDialog(parent, wxID_ANY, title), m_grid(new ePropertyGrid{this, this}),
      m_buttonSizer(new wxBoxSizer{wxHORIZONTAL})
{
    m_grid->addCategory(title);

    if (buttonSet == eButtonSet::assignOkCancel)
        addButton(assignId, "Assign");
    // The stretch takes up the spare width, which keeps Assign at the left edge and OK and Cancel
    // at the right.
    m_buttonSizer->AddStretchSpacer();
    m_okButton = addButton(wxID_OK, "OK");
    if (buttonSet != eButtonSet::okOnly)
    {
        addButton(wxID_CANCEL, "Cancel");
        m_okButton->SetDefault();
    }

    SetSizer(new wxBoxSizer{wxVERTICAL});
    GetSizer()->Add(m_grid, 1, wxEXPAND);
    GetSizer()->Add(m_buttonSizer, 0, wxEXPAND | wxALL, 2 * buttonBorder);
    // Named with its class because a virtual call from a constructor does not reach an override in
    // a derived class.
    ePropertyWindow::applyColours();

    const auto commitAndAccept = [this](wxCommandEvent&) {
        // When commitEdit() returns false, onOK() is not reached and the window stays open.
        if (m_grid->commitEdit())
            onOK();
    };
    Bind(wxEVT_BUTTON, commitAndAccept, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onCancel(); }, wxID_CANCEL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onAssign(); }, assignId);
}

wxButton* ePropertyWindow::addButton(wxWindowID id, const wxString& label)
{
    auto* button = new wxButton{this, id, label};
    m_buttonSizer->Add(button, 0, wxALL, buttonBorder);
    return button;
}

void ePropertyWindow::clear()
{
    m_grid->clear();
    m_grid->addCategory(GetTitle());
}

void ePropertyWindow::showItem(ePropertyItem* item, bool show)
{
    if (item->row)
        m_grid->HideProperty(item->row, !show);
}

void ePropertyWindow::enableItem(ePropertyItem* item, bool enable)
{
    if (item->row)
        m_grid->EnableProperty(item->row, enable);
}

void ePropertyWindow::setItemRange(ePropertyItem* item, double minimum, double maximum)
{
    if (!item->row)
        return;
    const bool whole = item->kind == ePropertyKind::integer;
    // An integer row gets its limits rounded to the nearest whole number: 2.6 becomes 3.
    item->row->SetAttribute(wxPG_ATTR_MIN, whole ? wxVariant{std::lround(minimum)} : wxVariant{minimum});
    item->row->SetAttribute(wxPG_ATTR_MAX, whole ? wxVariant{std::lround(maximum)} : wxVariant{maximum});
}

int ePropertyWindow::getContentHeight() const
{
    // The grid asks for its full height only during this measurement. The minimum then goes back
    // to zero, so that the window can still be made lower than its rows.
    m_grid->SetMinSize({0, m_grid->getContentHeight() + spareHeight});
    const int height = GetSizer()->GetMinSize().y;
    m_grid->SetMinSize({0, 0});
    return height;
}

int ePropertyWindow::showModal(int width, int labelWidth)
{
    const int designedSplit = dpiScaleX(labelWidth < 0 ? defaultLabelWidth() : labelWidth);
    // Labels wider than the designed split widen the window by the difference, so the value column
    // keeps its room: with a split of 150 and labels of 180, the window grows by 30.
    const int split = std::max(designedSplit, m_grid->getLabelsWidth());
    wxSize size{dpiScaleX(width) + split - designedSplit, getContentHeight()};
    size.x = std::max(size.x, GetSizer()->GetMinSize().x);
    // The client area, below the window's own title bar.
    size.DecTo(getClientAreaLimit());
    SetClientSize(size);
    Layout();
    m_grid->SetSplitterPosition(split);
    CentreOnParent();
    keepOnScreen(this);

    // The first row is selected, so that the keyboard can start at once.
    if (wxPGProperty* first = *m_grid->GetIterator(); first && !m_grid->GetSelection())
        m_grid->SelectProperty(first);
    m_grid->SetFocus();
    // Cleared for each run, so that accepted() does not report the OK of an earlier one.
    m_accepted = false;
    return showModalPaused(*this);
}

void ePropertyWindow::onOK()
{
    m_accepted = true;
    EndDialog(wxID_OK);
}

void ePropertyWindow::onCancel()
{
    // Or losing the focus would commit the cell being typed in.
    m_grid->EditorsValueWasNotModified();
    EndDialog(wxID_CANCEL);
}

void ePropertyWindow::onAssign()
{
    SetFocus();
}

void ePropertyWindow::applyColours()
{
    applyThemeColours(this);
}
