// What the desktop's own list views can be told beyond the toolkit. Needs a display.
#pragma once

class wxDataViewCtrl;

// Tells the view that all its rows are as high as the first, so that a refill measures one row instead of each row
// that comes into view. Only for a view whose columns all have a fixed width; false, and nothing done, otherwise.
bool useUniformRowHeights(wxDataViewCtrl& view);

// Paints the rows in view again with their present values. The toolkit's own way is told of each changed row, and
// looks each up.
void repaintRows(wxDataViewCtrl& view);

// Lets the view forget its rows at once, as it is destroyed: told of each row that goes, it takes as long as a refill.
void forgetRows(wxDataViewCtrl& view);
