// The small chart of the throttle and pedal tuners: a position sensor's main and check signal as voltage (0 to 5 V,
// upwards) against position (0 to 100 %, rightwards), a marker at the limp position and the voltage of each curve
// where it meets an edge. It keeps copies of the curves and draws from them at every paint.
#pragma once

#include "UI/Tuners/DbwTunerView.h"

#include <wx/panel.h>

#include <optional>
#include <vector>

// Where the chart draws, for a client area and a label width: the corners of the plot.
struct eTpsChartLayout
{
    int left = 0;
    int top = 10;
    int right = 0;
    int bottom = 0;

    static eTpsChartLayout of(wxSize client, int labelWidth);
    wxPoint map(double percent, double volts) const;
};

// The y of the upper and lower edge label when the main and the check curve have one on that side.
struct eEdgeLabelSlots
{
    int upper = 0;
    int lower = 0;
};
eEdgeLabelSlots edgeLabelSlots(const eTpsChartLayout& layout, bool rightEdge, std::optional<int> mainY,
                               std::optional<int> checkY, int labelHeight);

class eTpsChart : public wxPanel, public eITpsChartView
{
public:
    eTpsChart(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL, const wxString& name = "tpsChart");

    void setMainCurve(const eCheckPoints& curve) override;
    void setCheckCurve(const eCheckPoints& curve, bool showLines) override;
    void clearMainCurve() override;
    void clearCheckCurve() override;
    // Drawn at the next paint.
    void setLimpPoint(double percent, double volts) override;
    void setMainColour(const wxColour& colour) { m_mainColour = colour; }
    void setCheckColour(const wxColour& colour) { m_checkColour = colour; }

    const eCheckPoints& mainCurve() const { return m_main; }
    const eCheckPoints& checkCurve() const { return m_check; }
    bool checkLinesShown() const { return m_checkLines; }
    bool markerShown() const { return m_markerShown; }
    // The texts of the last paint, in the order drawn.
    const std::vector<wxString>& paintedTexts() const { return m_paintedTexts; }

private:
    void onPaint(wxPaintEvent& event);
    void drawCurve(wxDC& dc, const eCheckPoints& curve, const wxColour& colour, bool lines) const;
    void drawEdgeLabels(wxDC& dc, bool rightEdge);
    void drawText(wxDC& dc, const wxString& text, wxPoint at);

    eCheckPoints m_main;
    eCheckPoints m_check;
    double m_markerPercent = 0;
    double m_markerVolts = 0;
    bool m_checkLines = false;
    bool m_markerShown = false;
    eTpsChartLayout m_layout;
    wxColour m_mainColour;
    wxColour m_checkColour;
    wxFont m_font;
    int m_labelHeight = 0;
    std::vector<wxString> m_paintedTexts;
};
