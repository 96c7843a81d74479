// Where everything of a table grid lies. The font grows until the table fills its window. A table that is too large
// even at the smallest font shows a run of columns and rows at full size and the others as slivers, so that all of it
// stays in view without scroll bars.
#pragma once

#include "UI/Tables/TableConfig.h"
#include "UI/Tables/TableSelection.h"

#include <wx/gdicmn.h>

class wxWindow;

// The columns or the rows. Pixels count from the left, or from the bottom, of the cell area.
struct eLineLayout
{
    static constexpr int sliverSize = 6;

    bool isFull(int index) const { return index < 0 || (index >= firstFull && index < firstFull + fullCount); }
    int pixelAt(float position) const;
    int length() const { return pixelAt(static_cast<float>(count)); }
    int indexAt(int pixel) const;
    void scrollTo(int index);
    bool operator==(const eLineLayout&) const = default;

    int count = 0;
    int fullSize = 0;
    int fullCount = 0;
    int firstFull = 0;
};

// All that a layout depends on.
struct eLayoutRequest
{
    static constexpr int minFontSize = 8;

    bool operator==(const eLayoutRequest&) const = default;

    wxSize available;
    int maxFontSize = 20;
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
    // Room at the left for the Y axis' title.
    int margin() const { return hasYAxis() ? 20 : 3; }
    wxRect cellArea() const;
    // Left of the Y bins, where the Y axis' title reads upwards: from the top of the cells down to the X axis' title.
    wxRect yTitleStrip() const;
    // The top of a run of that length in the strip, centred on the cells as far as the strip allows.
    int yTitleTop(int length) const;
    // Neighbours share their border line.
    wxRect cellRect(eCellPosition position) const;
    eCellPosition hitTest(wxPoint point) const;
    bool operator==(const eTableLayout&) const = default;

    eLayoutRequest request;
    wxPoint origin; // The top left corner of the header column.
    eLineLayout columns;
    eLineLayout rows;
    int headerWidth = 0;
    int fontSize = eLayoutRequest::minFontSize;
    wxSize required;

private:
    void measure(const wxWindow& window, int pointSize);
    bool fits() const { return required.x <= request.available.x && required.y <= request.available.y; }
};
