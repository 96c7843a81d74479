// Paints the rows of a report list in place of the list's own painting, which lays each text out twice, measures it
// for a bounding box and clips every cell: a view of a few hundred cells then takes longer than a screen frame. Here
// each text keeps its shaping between paints and is measured only from that shaping, and each column is clipped once.
#pragma once

#include <wx/colour.h>

#include <functional>

class wxListCtrl;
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
    using eColoursOf = std::function<eRowColours(long item)>;

    // The list must be a report list; its rows are painted from its texts and columns from then on.
    eListRowsPainter(wxListCtrl& list, eColoursOf coloursOf);
    // The rows paint themselves again; their window may go on after the painter, as it does in a list that holds its
    // painter, whose windows go after its members.
    ~eListRowsPainter();
    eListRowsPainter(const eListRowsPainter&) = delete;
    eListRowsPainter& operator=(const eListRowsPainter&) = delete;

    // The window that holds the rows, below the headings.
    wxWindow* rows() const { return m_rows; }

private:
    void paint(wxPaintEvent& event);
    void onFocus(wxFocusEvent& event);
    void onRowsDestroyed(wxWindowDestroyEvent& event);

    wxListCtrl& m_list;
    wxWindow* m_rows = nullptr;
    eColoursOf m_coloursOf;
    bool m_focused = false;
};
