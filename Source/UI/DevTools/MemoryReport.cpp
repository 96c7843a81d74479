/*
 * Turns the project's element counts and buffer use into rows of text and shows them in a dialog.
 * memoryReportRows touches no window: it asks the adapter registry, the universal buffer and the
 * memory map afresh on each call. The base dialog lays out the list and the button; the derived
 * one adds columns, then calls for the rows twice, first to measure the names and then, in
 * fillList, to show them. The columns have to exist before fillList writes to them.
 */
#include "UI/DevTools/MemoryReport.h"

#include "Model/Description/StructDef.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/BlockHandler.h"
#include "Model/Elements/EnumerationAdapter.h"
#include "Model/Elements/ProgramAdapter.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <algorithm>

namespace
{
// A position in the registry's order of kinds, compared with the loop index in memoryReportRows. A
// change of that order would move the mark to another kind.
constexpr int enumerationKind = 2;
// Works like a footnote sign: it ends the name of the enumerations' row and begins that of the
// items' row further down.
const wxString enumerationMark = L"\u00B2";
constexpr int listId = 1000;
// Every other row is striped, so that the eye keeps to a row across the wide columns: light grey, or the theme's
// stripe under the dark theme, where light rows would glare.
wxColour stripeColour()
{
    return isDarkTheme && darkThemeAllowed ? themeColour(eThemeColour::stripe) : wxColour{238, 238, 238};
}

wxString bytesText(int bytes)
{
    return wxString::Format("%i B", bytes);
}

// "Table, Number, Logical Function": the kinds of element that are program blocks, as the Add menu names them.
wxString programBlocksLabel()
{
    wxString label;
    // A type without a handler adds nothing. The comma depends on the text so far, not on the type
    // number, so a gap at the start leaves no leading comma.
    for (int type = 0; type < blockType::count; ++type)
    {
        if (const eBlockHandler* block = theAdapterRegistry->program().handler(type))
            label += (label.empty() ? "" : ", ") + block->label();
    }
    return label;
}

// Only the first binding counts. A kind without bindings, array or element structure gives 0,
// which the report shows as "0 B".
int elementStructSize(const eAdapter& kind)
{
    const std::vector<eAdapterArrayBinding>& bindings = kind.bindings();
    // The test for empty has to come first, as front() on an empty vector is undefined.
    if (bindings.empty() || !bindings.front().array || !bindings.front().array->elementStruct)
        return 0;
    return bindings.front().array->elementStruct->size;
}
} // namespace

std::vector<eMemoryReportRow> memoryReportRows(bool withElementSize)
{
    std::vector<eMemoryReportRow> rows;
    rows.push_back({.name = "ELEMENTS:", .heading = true});
    bool enumerationsEnabled = false;
    for (int index = 0; index < theAdapterRegistry->kindCount(); ++index)
    {
        const eAdapter& kind = theAdapterRegistry->kind(index);
        // Skipping the enumerations here also leaves enumerationsEnabled false, so their items'
        // row below goes with them.
        if (!kind.isEnabled())
            continue;
        // The program blocks' kind has no menu label of its own: it is named by the elements that it counts.
        wxString label = kind.plainLabel().empty() ? programBlocksLabel() : kind.plainLabel();
        if (index == enumerationKind)
        {
            label += enumerationMark;
            enumerationsEnabled = true;
        }
        rows.push_back({.name = label,
                        .count = wxString::Format("%i", kind.count()),
                        .maxCount = "-",
                        .elementSize = withElementSize ? bytesText(elementStructSize(kind)) : wxString{}});
    }
    // Marked as a heading only to be drawn bold, like the titles.
    rows.push_back({.name = "----------------", .heading = true});
    if (enumerationsEnabled)
        rows.push_back(
            {.name = enumerationMark + "Enumeration items",
             .count = wxString::Format("%i", eEnumerationAdapter::usedItemCount()),
             .maxCount = wxString::Format("%i", eEnumerationAdapter::maxItemCount()),
             .elementSize = withElementSize ? bytesText(eEnumerationAdapter::itemStorageSize()) : wxString{}});
    // A blank spacer. It is still a row of the list and takes its turn in the striping.
    rows.push_back({});
    rows.push_back({.name = "BUFFERS:", .heading = true});
    // Both figures are bytes here, not numbers of elements, and the element size stays empty even
    // when that column is asked for.
    rows.push_back({.name = "Universal buffer",
                    .count = bytesText(int(theUberBuffer->getImageSize())),
                    .maxCount = bytesText(theMemoryMap->uberBufferQuota)});
    return rows;
}

eMemoryReportDialogBase::eMemoryReportDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                 const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    listCtrl = new wxListCtrl(this, listId, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    inner->Add(listCtrl, 20, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    outer->Add(inner, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // With wxID_OK the dialog's default handling closes it, so no handler is bound.
    button = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, FromDIP(wxSize(100, -1)));
    button->SetFont(wxFont(wxFontInfo(9).Bold()));
    buttons->Add(button, 0, wxALL, 5);
    outer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 5);
    SetSizer(outer);
    // Within the screen, so that OK stays in reach on a small or scaled one.
    scaleDialogLayout(this);
}

eMemoryReportDialog::eMemoryReportDialog(wxWindow* parent)
    : eMemoryReportDialogBase(parent, wxID_ANY, "Memory report", wxDefaultPosition, wxSize(574, 566),
                              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
{
    bindDialogHelp(this, eHelpTopic::memoryReport);
    listCtrl->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, FromDIP(150));
    // Wide enough for the longest name.
    int nameWidth = FromDIP(150);
    // Names do not depend on the flag, so false will do for measuring. At 100% scaling a name of
    // 300 pixels gives a column of 324, while one of 100 gives 124 and the 150 stands.
    for (const eMemoryReportRow& row : memoryReportRows(false))
        nameWidth = std::max(nameWidth, listCtrl->GetTextExtent(row.name).x + FromDIP(24));
    listCtrl->SetColumnWidth(0, nameWidth);
    listCtrl->InsertColumn(1, "Count", wxLIST_FORMAT_RIGHT, FromDIP(80));
    listCtrl->InsertColumn(2, "Max count", wxLIST_FORMAT_RIGHT, FromDIP(80));
    // fillList tests the same flag before it writes to column 3; the two have to agree.
    if (showElementSize)
        listCtrl->InsertColumn(3, "Element size", wxLIST_FORMAT_RIGHT, FromDIP(77));
    fillList();
}

void eMemoryReportDialog::fillList()
{
    // Holds back repainting while the rows are replaced; each Freeze needs its Thaw at the end.
    listCtrl->Freeze();
    listCtrl->DeleteAllItems();
    const wxFont headingFont = makeBoldFont(listCtrl->GetFont());
    for (const eMemoryReportRow& row : memoryReportRows(showElementSize))
    {
        const long index = listCtrl->InsertItem(listCtrl->GetItemCount(), row.name);
        // Rows 0, 2, 4 and so on get the stripe. The text colour is set with it, so that the two
        // stay a matching pair.
        if (index % 2 == 0)
        {
            listCtrl->SetItemBackgroundColour(index, stripeColour());
            listCtrl->SetItemTextColour(index, themeColour(eThemeColour::text));
        }
        if (row.heading)
            listCtrl->SetItemFont(index, headingFont);
        listCtrl->SetItem(index, 1, row.count);
        listCtrl->SetItem(index, 2, row.maxCount);
        if (showElementSize)
            listCtrl->SetItem(index, 3, row.elementSize);
    }
    listCtrl->Thaw();
}
