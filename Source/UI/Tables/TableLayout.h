// Where everything of a table grid lies. The font grows until the table fills its window. A table that is too large
// even at the smallest font shows a window of its columns and rows at full size, and scroll bars that move it. In a
// row of the settings grid the font may shrink further, to a readable size, and the grid draws its own bar below the
// columns.
#pragma once

#include "Model/Tables/TableConfig.h"
#include "UI/Tables/TableSelection.h"

#include <wx/gdicmn.h>

class wxWindow;

// The columns or the rows. Pixels count from the left, or from the bottom, of the cell area.
struct eLineLayout
{
    static constexpr int sliverSize = 6;

    bool isFull(int index) const { return index < 0 || (index >= firstFull && index < firstFull + fullCount); }
    // Whether any of the lines from first to last is drawn. A header (-1) always is.
    bool showsAnyOf(int first, int last) const;
    bool isShown(int index) const { return showsAnyOf(index, index); }
    // A fractional position, as of the live cross-hair, where bin i is at i + 0.5.
    bool showsPosition(float position) const;
    bool scrolls() const { return fullCount < count; }
    int nearestShown(int index) const;
    int pixelAt(float position) const;
    int length() const { return pixelAt(static_cast<float>(count)); }
    // Of a shown line.
    int indexAt(int pixel) const;
    void scrollTo(int index);
    void scrollBy(int lines);
    bool operator==(const eLineLayout&) const = default;

    int count = 0;
    int fullSize = 0;
    int fullCount = 0;
    int firstFull = 0;
    int offWindowSize = sliverSize; // 0: the lines outside the window are scrolled out of sight.
};

// All that a layout depends on.
struct eLayoutRequest
{
    static constexpr int minFontSize = 8;
    // Where a table cannot fit otherwise, as in a row of the settings grid.
    static constexpr int readableFontSize = 7;

    bool operator==(const eLayoutRequest&) const = default;

    wxSize available;
    // The thickness of the scroll bars of a grid that scrolls; 0 for one that shows slivers instead.
    int scrollBarSize = 0;
    int maxFontSize = 20;
    int leastFontSize = minFontSize;
    float columnSlack = 0.5F;
    float rowSlack = 0.95F;
    eCellPosition tableSize;
    eNumberFormat cellFormat;
    eNumberFormat xFormat;
    eNumberFormat yFormat;
};

class eTableLayout
{
public:
    // Measures with the window's font, and centres the table.
    void layout(const wxWindow& window, const eLayoutRequest& newRequest);
    void scrollTo(eCellPosition cursor);

    bool hasYAxis() const { return rows.count > 1; }
    bool isShown(eCellPosition position) const
    {
        return columns.isShown(position.column) && rows.isShown(position.row);
    }
    // What is left of the window beside the scroll bars.
    wxSize room() const;
    // Where the bars begin: the one at the right just beside the cells, the one at the bottom just below the X axis'
    // title.
    wxPoint barsAt() const;
    // Room at the left for the Y axis' title.
    int margin() const { return hasYAxis() ? 20 : 3; }
    wxRect cellArea() const;
    // Left of the Y bins, where the Y axis' title reads upwards: from the top of the cells down to the X axis' title.
    wxRect yTitleStrip() const;
    // The top of a run of that length in the strip, centred on the cells as far as the strip allows.
    int yTitleTop(int length) const;
    // Neighbours share their border line. Empty for a cell that is scrolled out of sight.
    wxRect cellRect(eCellPosition position) const;
    // Of what is shown of a block that is at least partly in sight.
    wxRect blockRect(const eCellBlock& block) const;
    eCellPosition hitTest(wxPoint point) const;
    bool operator==(const eTableLayout&) const = default;

    eLayoutRequest request;
    wxPoint origin; // The top left corner of the header column.
    eLineLayout columns;
    eLineLayout rows;
    int headerWidth = 0;
    int fontSize = eLayoutRequest::minFontSize;
    wxSize required;
    wxSize scrollBars; // The width of the one at the right and the height of the one at the bottom; 0 where none is.

private:
    void measure(const wxWindow& window, int pointSize);
    // The pixels that the full-size columns, or rows, may take.
    int columnRoom() const;
    int rowRoom() const;
    bool fits() const { return required.x <= room().x && required.y <= room().y; }
};
