// A report list whose rows and headings the painter draws looks as the list looks when it paints them itself.
#include "UI/wx/ListRowsPainter.h"
#include "Support/Windows/Display.h"
#include "Support/Windows/WindowTest.h"

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <utility>
#include <vector>

namespace
{
using ListRowsPainter = eWindowTest;

constexpr int rowCount = 40;
constexpr long colouredRow = 2;
constexpr long selectedRow = 4;
const wxColour rowBackground{255, 255, 128};

wxString cellText(long row, int column)
{
    switch (column)
    {
    case 0: return wxString::Format("channel %ld", row);
    case 1: return row % 3 == 0 ? "u16" : "s32";
    // Too wide for its column: the list shortens it.
    default: return row % 5 == 0 ? wxString{"a text much too wide for its column"} : wxString::Format("%ld", row * 37);
    }
}

wxListCtrl* makeList(wxWindow* parent, int rows = rowCount)
{
    // Narrower than its columns, so that it scrolls sideways too.
    auto* list = new wxListCtrl{parent, wxID_ANY, wxDefaultPosition, wxSize{260, 420},
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES};
    // The second heading is too wide for its column, and the last is empty.
    const std::pair<const char*, int> columns[] = {{"heading 0", 120}, {"a long heading", 70}, {"", 110}};
    for (int column = 0; column < int(std::size(columns)); ++column)
        list->InsertColumn(column, columns[column].first, wxLIST_FORMAT_LEFT, columns[column].second);
    for (long row = 0; row < rows; ++row)
    {
        list->InsertItem(row, cellText(row, 0));
        for (int column = 1; column < int(std::size(columns)); ++column)
            list->SetItem(row, column, cellText(row, column));
    }
    return list;
}

// The list's window of rows: the child below its headings; and that of its headings, above.
wxWindow* rowsOf(wxListCtrl* list)
{
    wxWindow* rows = nullptr;
    for (wxWindow* child : list->GetChildren())
        if (!rows || child->GetPosition().y > rows->GetPosition().y)
            rows = child;
    return rows;
}

wxWindow* headingsOf(wxListCtrl* list)
{
    wxWindow* headings = nullptr;
    for (wxWindow* child : list->GetChildren())
        if (!headings || child->GetPosition().y < headings->GetPosition().y)
            headings = child;
    return headings;
}

size_t differingPixels(const wxImage& a, const wxImage& b)
{
    size_t count = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            count += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                     a.GetBlue(x, y) != b.GetBlue(x, y);
    return count;
}

// The rows, the headings and the whole list of each as the screen shows them, each list with the keyboard, by which it
// frames its current row.
void expectLooksAlike(wxListCtrl* own, wxListCtrl* painted)
{
    const auto pictures = [](wxListCtrl* list) {
        focusWindow(list);
        list->Refresh();
        waitUntilPainted(list);
        processEvents();
        std::vector<wxImage> shown;
        for (wxWindow* part : {rowsOf(list), headingsOf(list)})
            shown.push_back(screenPicture({part->GetScreenPosition(), part->GetClientSize()}));
        // With its scroll bars.
        shown.push_back(screenPicture(list->GetScreenRect()));
        return shown;
    };
    const std::vector<wxImage> expected = pictures(own);
    const std::vector<wxImage> shown = pictures(painted);
    for (size_t part = 0; part < expected.size(); ++part)
    {
        const char* const parts[] = {"rows", "headings", "whole list"};
        SCOPED_TRACE(parts[part]);
        ASSERT_EQ(shown[part].GetSize(), expected[part].GetSize());
        // The texts are there, to the pixel.
        EXPECT_GT(differingPixels(expected[part], wxImage{expected[part].GetSize()}),
                  size_t(expected[part].GetWidth()));
        EXPECT_EQ(differingPixels(shown[part], expected[part]), 0U)
            << "of " << expected[part].GetWidth() * expected[part].GetHeight();
    }
}

TEST_F(ListRowsPainter, LooksAsTheListsOwnPaintingWithColouredSelectedShortenedAndScrolledRows)
{
    auto* frame = new wxFrame{nullptr, wxID_ANY, "Lists"};
    auto* sizer = new wxBoxSizer{wxHORIZONTAL};
    wxListCtrl* own = makeList(frame);
    wxListCtrl* painted = makeList(frame);
    own->SetItemBackgroundColour(colouredRow, rowBackground);
    own->SetItemTextColour(colouredRow, *wxBLACK);
    const eListRowsPainter painter{*painted, [](long item) {
                                       return item == colouredRow
                                                  ? eListRowsPainter::eRow{{rowBackground, *wxBLACK}, {}}
                                                  : eListRowsPainter::eRow{};
                                   }};
    ASSERT_EQ(painter.rows(), rowsOf(painted));
    sizer->Add(own);
    sizer->Add(painted);
    frame->SetSizerAndFit(sizer);
    showAndActivate(frame);
    ASSERT_EQ(painter.headings(), headingsOf(painted));
    ASSERT_NE(painter.headings(), painter.rows());

    for (const auto& [top, sideways] : {std::pair{0L, 0}, std::pair{12L, 0}, std::pair{12L, 4}})
    {
        SCOPED_TRACE(testing::Message() << top << " " << sideways);
        for (wxListCtrl* list : {own, painted})
        {
            // In the list's scroll units, as a drag of its scroll bar moves it.
            list->Scroll(sideways, -1);
            list->SetItemState(selectedRow + top, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            list->EnsureVisible(top + list->GetCountPerPage() - 1);
            list->Refresh();
            waitUntilPainted(list);
        }
        processEvents();
        ASSERT_EQ(own->GetTopItem(), painted->GetTopItem());
        ASSERT_EQ(own->GetScrollPos(wxHORIZONTAL), painted->GetScrollPos(wxHORIZONTAL));
        EXPECT_EQ(own->GetScrollPos(wxHORIZONTAL) > 0, sideways > 0);
        expectLooksAlike(own, painted);
    }
}

// Where the rows end above the window's bottom, the rules between the columns end at the last row's rule.
TEST_F(ListRowsPainter, LooksAsTheListsOwnPaintingWhereTheRowsEndInSight)
{
    auto* frame = new wxFrame{nullptr, wxID_ANY, "Lists"};
    auto* sizer = new wxBoxSizer{wxHORIZONTAL};
    constexpr int fewRows = 6;
    wxListCtrl* own = makeList(frame, fewRows);
    wxListCtrl* painted = makeList(frame, fewRows);
    const eListRowsPainter painter{*painted, {}};
    sizer->Add(own);
    sizer->Add(painted);
    frame->SetSizerAndFit(sizer);
    showAndActivate(frame);
    wxRect last;
    ASSERT_TRUE(painted->GetItemRect(fewRows - 1, last));
    ASSERT_LT(last.GetBottom() + 1, painted->GetClientSize().y);
    expectLooksAlike(own, painted);
}
} // namespace
