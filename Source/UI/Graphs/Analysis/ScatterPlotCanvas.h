#pragma once

#include "UI/Graphs/Analysis/ScatterPlot.h"

#include <wx/bitmap.h>
#include <wx/window.h>

#include <functional>

class eChannelSelection;
class eGraphViewport;

// Where a title `length` long that reads upwards beside the plot begins: the foot of its text, centred on the plot but
// within the canvas's `height`.
int verticalTitleFoot(int length, const wxRect& plot, int height);

// An axis's title ("name\n [unit]", as a channel selection gives it) on one line within `width`, measured by
// `widthOf`: where it is too long its name is cut short and its unit kept; only where not even the unit fits after a
// letter of the name is the whole line cut at its end.
wxString fittedTitle(const wxString& title, int width, const std::function<int(const wxString&)>& widthOf);

// Paints a scatter plot with its grid, scales and titles, and the graph log's range and cursor.
class eScatterPlotCanvas : public wxWindow
{
public:
    // The range and cursor that it shows: the graph log's while that is the active pane, else none.
    using eViewportSource = std::function<const eGraphViewport*()>;

    // The setup is bound again by name at every paint.
    eScatterPlotCanvas(wxWindow* parent, eScatterPlotConfig& config, eViewportSource activeViewport);

    const eScatterPlot& plot() const { return m_plot; }

private:
    void onPaint(wxPaintEvent& event);
    wxRect plotRect() const;
    void drawColourScale(wxDC& dc, const wxRect& plot) const;
    void drawCursor(wxDC& dc, const wxRect& plot, int tick) const;
    void drawTitles(wxDC& dc, const wxRect& plot) const;

    eScatterPlotConfig& m_config;
    eViewportSource m_activeViewport;
    eScatterPlot m_plot;
    wxBitmap m_dots;
};
