// A snapshot of how a table grid looks. Comparing two tells which pixels must be painted again, so that a key press
// in a large table costs a few cells and not a thousand texts.
#pragma once

#include "UI/Tables/TableLayout.h"

#include <wx/region.h>

class eOutlinedRectangles;
class eTableEditor;
class eTextRun;
class wxDC;

// The size of a number's text in the DC's font, as wxDC::GetTextExtent gives it, in less time.
wxSize numberExtent(wxDC& dc, const wxString& text);

struct eGridMode
{
    bool active = false; // The selection is shown.
    bool followLive = false;
};

class eTableScene
{
public:
    eTableScene() = default;
    eTableScene(eTableEditor& editor, const eTableLayout& layout, eGridMode mode);

    // With a region, only what touches it is drawn. The background is the caller's.
    void paint(wxDC& dc, const wxFont& font, const wxRegion* only = nullptr) const;
    // Where the cells and headers that paint() draws within `only` cover every pixel with their own colours: what lies
    // under them needs no background.
    wxRegion opaqueCells(const wxRegion& only) const;
    // Where it looks different from the other scene.
    wxRegion differenceTo(const eTableScene& other) const;
    // The same cells, bins and selection, wherever the live cross-hair is.
    bool hasSameContent(const eTableScene& other) const;

    static wxColour backgroundColour();

private:
    struct eCellLook
    {
        bool operator==(const eCellLook&) const = default;

        float value = 0;
        eRgb fill;
        bool outlined = false; // In white: it is selected.
    };

    struct eFrames
    {
        bool operator==(const eFrames&) const = default;

        wxRect selection;
        wxRect cursor;
    };

    // All that cannot change without the whole grid being painted again.
    struct eSetting
    {
        bool operator==(const eSetting&) const = default;

        eTableLayout layout;
        eAxisInfo xAxis;
        eAxisInfo yAxis;
        bool dark = false;
    };

    void captureCells(const eTableConfig& config, const eCellBlock& selected, eGridMode mode);
    void captureHeaders(const eTableConfig& config, const eTableSelection& selection, bool active);
    void captureCrossHair(const eTableConfig& config);

    eCellBlock everything() const;
    size_t indexOf(eCellPosition position) const;
    // The shown cells and headers that touch the region, in the order of everything().forEach(), with their
    // rectangles.
    template <typename Visit>
    void forEachShownIn(const wxRegion& only, Visit visit) const;
    void paintBackground(eOutlinedRectangles& cells, eCellPosition position) const;
    // Measured: by the numbers' advances, prepared for the DC's font.
    void paintText(wxDC& dc, eTextRun& texts, eCellPosition position, bool measured) const;
    void paintTitles(wxDC& dc, wxFont font) const;
    void paintCrossHair(wxDC& dc) const;
    void paintFrames(wxDC& dc) const;

    eSetting m_setting;
    std::vector<eCellLook> m_looks; // With the headers; none for a table without cells.
    eCellBlock m_selection;
    eCellPosition m_cursor;
    eFrames m_frames;
    wxRect m_verticalHair;
    wxRect m_horizontalHair;
};
