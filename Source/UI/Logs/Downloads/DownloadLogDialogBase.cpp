#include "UI/Logs/Downloads/DownloadLogDialogBase.h"

#include "Common/Prompter.h"
#include "Core/Communication.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statline.h>

namespace
{
constexpr int dialogWidth = 1070;
constexpr int dialogHeight = 733;
constexpr int gap = 5;
constexpr int cellMargins = 20;
}

eDownloadLogDialogBase::eDownloadLogDialogBase(wxWindow* parent, const wxString& title)
    : wxDialog{parent,        wxID_ANY,
               title,         wxDefaultPosition,
               wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxTAB_TRAVERSAL},
      m_list{new wxListCtrl{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL}},
      m_bottomRow{new wxBoxSizer{wxHORIZONTAL}}, m_buttonColumn{new wxBoxSizer{wxVERTICAL}}
{
    SetIcon(theIconLibrary->getIcon("log"));
    applyThemeColours(m_list);
    addButton(wxID_OPEN, "&Open");

    const wxSizerFlags padded = wxSizerFlags{}.Expand().Border(wxALL, gap);
    auto* topRow = new wxBoxSizer{wxHORIZONTAL};
    topRow->Add(m_list, wxSizerFlags{padded}.Proportion(1));
    topRow->Add(m_buttonColumn, wxSizerFlags{}.Expand());
    m_bottomRow->Add(CreateStdDialogButtonSizer(wxOK), wxSizerFlags{1});

    auto* column = new wxBoxSizer{wxVERTICAL};
    column->Add(topRow, wxSizerFlags{1}.Expand());
    column->Add(new wxStaticLine{this}, padded);
    column->Add(m_bottomRow, wxSizerFlags{}.Expand());
    column->AddSpacer(gap);
    SetSizer(column);

    static_cast<wxButton*>(FindWindow(wxID_OPEN))->SetDefault();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onOpen(); }, wxID_OPEN);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { onOpen(); });
}

wxButton* eDownloadLogDialogBase::addButton(wxWindowID id, const wxString& label, bool startsGroup)
{
    if (startsGroup)
        m_buttonColumn->AddSpacer(gap);
    auto* button = new wxButton{this, id, label};
    m_buttonColumn->Add(button, wxSizerFlags{}.Expand().Border(wxALL, gap));
    return button;
}

void eDownloadLogDialogBase::addColumn(const wxString& heading, int width, wxListColumnFormat alignment)
{
    m_leastWidths.push_back(std::max(dpiScaleX(width), GetTextExtent(heading).x + dpiScaleX(cellMargins)));
    m_list->AppendColumn(heading, alignment, m_leastWidths.back());
}

void eDownloadLogDialogBase::setRows(const std::vector<std::vector<wxString>>& rows)
{
    m_list->DeleteAllItems();
    std::vector<int> widths = m_leastWidths;
    for (const std::vector<wxString>& cells : rows)
    {
        const long row = m_list->InsertItem(m_list->GetItemCount(), wxString{});
        for (int column = 0; column < std::ssize(cells); ++column)
        {
            m_list->SetItem(row, column, cells[column]);
            widths[column] = std::max(widths[column], GetTextExtent(cells[column]).x + dpiScaleX(cellMargins));
        }
    }
    for (int column = 0; column < std::ssize(widths); ++column)
        m_list->SetColumnWidth(column, widths[column]);
}

wxString eDownloadLogDialogBase::chooseLog()
{
    // Wide enough for all columns, if the screen is.
    int width = m_buttonColumn->GetMinSize().x + 2 * (gap + dpiScaleX(cellMargins));
    for (int column = 0; column < m_list->GetColumnCount(); ++column)
        width += m_list->GetColumnWidth(column);
    setClampedSizeCentred(this, std::max(width, dpiScaleX(dialogWidth)), dpiScaleX(dialogHeight));

    m_list->SetFocus();
    return showModalPaused(*this) == wxID_OPEN ? m_chosenPath : wxString{};
}

void eDownloadLogDialogBase::onOpen()
{
    const int row = getSelectedListItem(m_list);
    m_chosenPath = row < 0 ? wxString{} : fetchLog(row);
    if (!m_chosenPath.empty() && IsModal())
        EndModal(wxID_OPEN);
}

void loadChosenLog(const wxString& path)
{
    if (wxString error; !path.empty() && !theCommManager->loadLog(path, error, false))
        showErrorBox(error);
}
