// The program's colours and its scale on the screen. Whatever sets a background also sets a foreground.
#pragma once

#include "Common/Rgb.h"

#include <wx/colour.h>
#include <wx/font.h>

#include <span>

class wxWindow;

inline bool isDarkTheme = false;

// The desktop's dark variant covers every window of the process, dialogs too, so no dialog needs to clear this.
inline bool darkThemeAllowed = true;

// The screen's dots per inch over 96, vertical and horizontal. A desktop that scales by itself leaves them at 1.
inline float uiScale = 1;
inline float uiScaleX = 1;

// Once, before the first window. Sets the flag and the scales, and has the desktop's own widgets follow.
void initTheme(bool dark);
void initScreenScale();

int getScreenDpiX();

// Lengths designed at 96 dots per inch to pixels, and back. Values above 65534 pass unchanged.
int dpiScaleX(int length);
int dpiUnscaleX(int pixels);

enum class eThemeColour
{
    window,            // Behind lists, grids and graphs.
    stripe,            // Every other row.
    panel,             // Bars, headers, captions, dialogs.
    raised,            // Under the mouse; a group's row.
    line,              // Grid lines and borders.
    text,              //
    dimText,           // Units, hints, what is disabled.
    accent,            // The active pane, the focus, links.
    selection,         // Behind selected rows,
    inactiveSelection, // and when their window lacks the focus.
    good,
    warning,
    error,
    errorField, // Behind a field whose text is refused.
};

wxColour themeColour(eThemeColour colour);

// What the program draws itself, beside the toolkit's controls, by the view that draws it. Some are the same in both
// themes: those that must read on cells coloured by value, or that mean one thing wherever they are.
enum class eDrawnColour
{
    tableBackground, // Also the 3D graph's.
    tableTitle,
    tableHeader,
    tableHighlightedHeader, // A bin of a selected column or row.
    tableHeaderLine,
    tableHeaderText,
    tableCellLine,
    tableCellText,
    tableSelectionFrame,
    tableSelected, // The outline of selected cells, and the frame of the cursor.
    tableLiveCell, // When the engine runs on the cell that follows it.
    tableCrossHair,
    tableCrossHairEdge,
    tableBinEditor,
    tableCellEditor,
    tableEditorText,
    surfaceText, // On the 3D graph.

    curveBackground, // The 2D graph of a table of one row.
    curveText,
    curve,
    selectedCurve,
    curveGrid,
    curveAxis,
    curveArea,
    curveMarker,
    curveMarkerLine,
    selectedCurveMarker,

    undoneStep, // In the undo list.
    newestStep,
    newestStepText,

    gridBackground, // The smart grid, which is dark whatever the theme.
    gridRow,
    gridValueCell,
    gridSeparator,
    gridText,
    gridDimText,
    gridRefusal, // A hint for a text that is refused.
    gridExpander,
    gridConnector, // From a row to the setting that switches it on.
    gridEditorFrame,
    gridFocusedRow, // The current row while the rows have the keyboard,
    gridFocusedRowText,
    gridFilterFocusRow, // while the filter has it,
    gridFilterFocusRowText,
    gridUnfocusedRow, // and while neither has it.
    gridUnfocusedRowText,
    gridList, // The drop-down list of an enumeration and the spin buttons.
    gridChosenEntry,
    gridChosenEntryText,
    gridTableRow,
    gridConflict, // A resource that two settings claim.

    propertyCaption, // A category's row in a property grid.
    propertyCaptionText,
    pastelText, // On a channel's pastel colour.

    desktopBackground, // Of a desktop without panes,
    desktopSplitter,   // and between its panes.
    tabHover,
    tabSelected,
    tabText,
    tabSelectedText,

    tuneBackground, // The tune display.
    tuneLine,
    tuneText,
    tuneUnit,
    tuneAlarm,
    lambdaScaleLine,
    lambdaMarker,
    lambdaDeviation,

    diagnosticsBox, // Over a log's graph.
    diagnosticsLine,
    deletedChannel,

    graphBackground, // The graph log, which is dark whatever the theme.
    graphText,
    graphLine,
    graphShade,
    graphGrid,
    graphValueMark,
    graphLapA,
    graphLapB,
    graphLane, // Behind a channel's lane of bits.
    legendActiveBracket,
    legendOtherBracket,
    legendAutoscale,
    legendUnbound, // A channel that the log lacks.
    timeStripBackground,
    timeStripRange,
    bookmarkFill,
    bookmarkLine,
    scatterBackground, // The scatter plot, which is dark whatever the theme.
    scatterHighlight,
    scatterCursor,
    scatterMajorGrid,
    scatterMinorGrid,
    scatterZeroLine,
    scatterText,
    scatterUnbound,
    scopePrimary, // The scope.
    scopeCamshaft,
    scopeEventPulse,
    scopeText,
    scopeRangeText,
    scopeRow,
    scopeOtherRow,
    scopeSelection,
    scopeMinorGrid,
    scopeMajorGrid,
    scopeSeparator,
    scopeAxis,
    scopeAxisLine,
    scopeMouseLine,
    scopeMissing, // A missing tooth, a gap, an event out of order.
    scopeMarker,
    scopeWait,
    scopeLane1,
    scopeLane2,
    scopeLane3,
    scopeLane4,
    scopeLane5,

    alarm, // The alarm bar: an alarm,
    alarmText,
    warningAlarm, // and a warning.
    warningAlarmText,
    statusFieldText, // On a status field that its state colours.
    statusLoading,
    dropIndicator, // Where a dragged pane would go.
    obd2List,      // The OBD2 error list, and its rows: the more counters an error has, the brighter its text.
    obd2Row,
    obd2NoError,
    obd2SinceClear,
    obd2SinceError,
    obd2BothCounters,
    splashBackground, // Around the splash screen's picture,
    splashText,       // and its text.
};

eRgb drawnColour(eDrawnColour colour);

// One of them by name, for a table of colours that is made before the theme is chosen: it is looked up where it is
// used.
struct eNamedColour
{
    eDrawnColour name;

    operator eRgb() const { return drawnColour(name); }
    operator wxColour() const { return drawnColour(name); }
};

// How strongly table cells are coloured by value, from 0 (grey) to 1.
double cellColourSaturation();

// The steps of the tune display's lambda scale, from the rich end to the lean one.
std::span<const eRgb> lambdaScaleColours();

// Sets the background, and the text colour that goes with it.
void applyThemeColours(wxWindow* window, eThemeColour background = eThemeColour::window);

// A caption bar's colours: fixed ones in the dark theme, the desktop's otherwise. A pane's caption and the floating
// windows that stand beside the panes share them.
struct eCaptionColours
{
    wxColour background;
    wxColour text;
};
eCaptionColours captionColours(bool active);

// Black or white, whichever reads better on it.
wxColour contrastingTextColour(const wxColour& background);

// From 1 (the same) to 21 (black and white), by relative luminance. Text wants 4.5 at least, a line or a mark 3.
double contrastRatio(const wxColour& a, const wxColour& b);

wxFont makeBoldFont(const wxFont& font);
