/*
 * Builds the key grid in two stages: makeKeyArea makes the scrolled body with an empty grid, and
 * makeKeyCell makes the controls and the sizer of one cell. The cell's sizer is not added to the
 * grid here; that is left to the caller.
 */
#include "UI/Keypads/KeyCells.h"

#include "UI/wx/ScrolledBody.h"

#include <wx/bmpbuttn.h>
#include <wx/stattext.h>

namespace
{
constexpr int gridRows = 5;
constexpr int gridColumns = 4;
constexpr int gridBorder = 5;
} // namespace

eKeyArea makeKeyArea(wxWindow* parent, int scrollStep, int rowGap)
{
    eKeyArea area;
    area.body = new eScrolledBody{parent};
    // A horizontal rate of 0 turns sideways scrolling off.
    area.body->SetScrollRate(0, scrollStep);
    area.grid = new wxGridSizer{gridRows, gridColumns, rowGap, 0};
    auto* content = new wxBoxSizer{wxVERTICAL};
    content->Add(area.grid, wxSizerFlags().CenterHorizontal().Border(wxALL, gridBorder));
    area.body->content()->SetSizer(content);
    return area;
}

wxStaticText* makeCellText(wxWindow* keys)
{
    auto* text = new wxStaticText{keys, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL};
    // The width stays free, while the fixed least height keeps the row in place when its text is
    // empty.
    text->SetMinSize({-1, text->GetCharHeight()});
    return text;
}

void makeKeyCell(wxWindow* keys, eKeyCell& cell, int keyId, int minWidth, int keyBorder)
{
    cell.sizer = new wxBoxSizer{wxVERTICAL};
    cell.sizer->SetMinSize({minWidth, -1});
    cell.indicator = makeCellText(keys);
    // The key starts without an image, which the caller has to set.
    cell.key = new wxBitmapButton{keys, keyId, wxBitmap{}, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW};
    cell.sizer->Add(cell.indicator, wxSizerFlags().Expand());
    cell.sizer->Add(cell.key, wxSizerFlags().CenterHorizontal().Border(wxLEFT | wxRIGHT, keyBorder));
}
