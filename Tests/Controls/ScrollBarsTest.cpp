/*
 * Fills a scrolled window, a list and a tree list with more than fits in either direction, lays
 * them side by side in one frame, and checks that each shows both scroll bars once it is painted.
 */
#include "Support/Windows/ScrollBars.h"
#include "Support/Windows/WindowTest.h"

#include <wx/dataview.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

using ScrollBars = eWindowTest;

TEST_F(ScrollBars, ShowBesideContentThatIsLargerWithoutTheMouseOverThem)
{
    auto* frame = new wxFrame{nullptr, wxID_ANY, "Scrolled"};
    auto* scrolled = new wxScrolledWindow{frame};
    // With a rate of zero, the default, the window would not scroll in that direction.
    scrolled->SetScrollRate(10, 10);
    scrolled->SetVirtualSize(2000, 2000);
    auto* list = new wxListCtrl{frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT};
    auto* view = new wxDataViewListCtrl{frame, wxID_ANY};
    // Eight columns of 120 make 960 pixels, more than the whole frame of 900.
    for (int column = 0; column < 8; ++column)
    {
        list->AppendColumn(wxString::Format("Column %d", column), wxLIST_FORMAT_LEFT, 120);
        view->AppendTextColumn(wxString::Format("Column %d", column), wxDATAVIEW_CELL_INERT, 120);
    }
    for (int row = 0; row < 60; ++row)
    {
        list->InsertItem(row, wxString::Format("Row %d", row));
        wxVector<wxVariant> values;
        for (int column = 0; column < 8; ++column)
            values.push_back(wxString::Format("Row %d", row));
        view->AppendItem(values);
    }
    auto* sizer = new wxBoxSizer{wxHORIZONTAL};
    for (wxWindow* window : std::initializer_list<wxWindow*>{scrolled, list, view})
    {
        // Equal minimum sizes and proportions give each window about 300 of the 900 pixels.
        window->SetMinSize({200, 100});
        sizer->Add(window, wxSizerFlags(1).Expand());
    }
    frame->SetSizer(sizer);
    frame->SetClientSize(900, 300);
    showAndActivate(frame);
    waitUntilPainted(scrolled);
    waitUntilPainted(list);

    for (wxOrientation way : {wxHORIZONTAL, wxVERTICAL})
    {
        EXPECT_TRUE(showsScrollBar(scrolled, way, "a scrolled window"));
        EXPECT_TRUE(showsScrollBar(list, way, "a list"));
        // The native list lays itself out once GTK has drawn it.
        processEventsUntil([&] { return showsScrollBar(view, way, ""); }, 5);
        // The wait above may run out without success; this check is what reports it.
        EXPECT_TRUE(showsScrollBar(view, way, "a tree list"));
    }
    frame->Destroy();
}
