// Paints the rows and headings of a report list in place of the list's own painting, which lays each text out twice,
// measures it for a bounding box and clips every cell, and has the theme work out each heading's button anew: a view
// of a few hundred cells then takes longer than a screen frame. Here each text keeps its shaping between paints and is
// measured only from that shaping, each column is clipped once, and each heading button is drawn by the theme once a
// size and kept as a picture.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/defs.h>
#include <wx/graphics.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

class wxListCtrl;
class wxEvent;
class wxFocusEvent;
class wxPaintEvent;
class wxWindowDestroyEvent;
class wxWindow;

class eListRowsPainter
{
public:
    // A colour left invalid is the list's own.
    struct eRowColours
    {
        wxColour background;
        wxColour text;
    };
    // What a row shows. Without cells, the texts are the list's own; a row of fewer cells than columns leaves the
    // others empty.
    struct eRow
    {
        eRowColours colours;
        std::vector<wxString> cells;
    };
    using eRowOf = std::function<eRow(long item)>;

    // The list must be a report list; its rows and headings are painted from its texts and columns from then on.
    eListRowsPainter(wxListCtrl& list, eRowOf rowOf);
    // The list paints itself again; its windows may go on after the painter, as they do in a list that holds its
    // painter, whose windows go after its members.
    ~eListRowsPainter();
    eListRowsPainter(const eListRowsPainter&) = delete;
    eListRowsPainter& operator=(const eListRowsPainter&) = delete;

    // The window that holds the rows, below the headings, and that of the headings.
    wxWindow* rows() const { return m_rows; }
    wxWindow* headings() const { return m_headings; }

private:
    void paint(wxPaintEvent& event);
    void paintHeadings(wxPaintEvent& event);
    void onFocus(wxFocusEvent& event);
    void onDestroyed(wxWindowDestroyEvent& event);
    void onLookChanged(wxEvent& event);
    struct eHeadingButton
    {
        wxBitmap picture;
        wxGraphicsBitmap forContext; // Made when first drawn through a graphics context.
    };
    eHeadingButton& headingButton(int width, int height, int flags);

    wxListCtrl& m_list;
    wxWindow* m_rows = nullptr;
    wxWindow* m_headings = nullptr;
    wxBackgroundStyle m_rowsBackground = wxBG_STYLE_ERASE;
    wxBackgroundStyle m_headingsBackground = wxBG_STYLE_ERASE;
    eRowOf m_rowOf;
    bool m_focused = false;
    // The heading buttons as the theme draws them, by width, height and state.
    std::map<std::tuple<int, int, int>, eHeadingButton> m_buttons;
    // The widths of the rows' texts in the font of `m_widthsFont`, kept from one paint to the next.
    std::unordered_map<wxString, int> m_textWidths;
    wxString m_widthsFont;
};
