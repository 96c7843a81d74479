#include "UI/wx/Theme.h"

#include "Platform/NativeLook.h"

#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int designDpi = 96;
constexpr int largestScaledLength = 65534;

struct eColourPair
{
    uint32_t dark;
    uint32_t light;
};

// In the order of eThemeColour.
constexpr eColourPair palette[] = {
    {0x1E2023, 0xFFFFFF}, // window
    {0x232629, 0xF6F7F9}, // stripe
    {0x2B2E33, 0xEDEEF0}, // panel
    {0x383C42, 0xDDE0E4}, // raised
    {0x42464D, 0xC9CDD2}, // line
    {0xE4E6E9, 0x1B1D20}, // text
    {0xA3A8B0, 0x5D626A}, // dimText
    {0x4C9DF5, 0x1569C7}, // accent
    {0x24528A, 0xBBD8FA}, // selection
    {0x38424F, 0xDCE3EB}, // inactiveSelection
    {0x62C46C, 0x1D7B29}, // good
    {0xF2B63D, 0x955E00}, // warning
    {0xFF6B66, 0xC4231D}, // error
    {0x6E2B2B, 0xFFB0B0}, // errorField
};
static_assert(std::size(palette) == static_cast<size_t>(eThemeColour::errorField) + 1);

// In the order of eDrawnColour.
constexpr eColourPair drawnPalette[] = {
    {0x252525, 0xCCCCCC}, // tableBackground
    {0xDCDCDC, 0x000000}, // tableTitle
    {0x444444, 0xF3F3F3}, // tableHeader
    {0x696969, 0xD4D4D4}, // tableHighlightedHeader
    {0xA0A0A0, 0x555555}, // tableHeaderLine
    {0xEEEEEE, 0x000000}, // tableHeaderText
    {0xA0A0A0, 0x808080}, // tableCellLine
    {0x000000, 0x000000}, // tableCellText
    {0x3553FF, 0x75B3FF}, // tableSelectionFrame
    {0xFFFFFF, 0xFFFFFF}, // tableSelected
    {0xFF0F0F, 0xFF0F0F}, // tableLiveCell
    {0xFFFFFF, 0xFFFFFF}, // tableCrossHair: light between dark edges, it stands out on cells of any colour.
    {0x000000, 0x000000}, // tableCrossHairEdge
    {0xD4D4D4, 0xD4D4D4}, // tableBinEditor
    {0xFFFFFF, 0xFFFFFF}, // tableCellEditor
    {0x000000, 0x000000}, // tableEditorText
    {0xFFFFFF, 0x000000}, // surfaceText

    {0x252525, 0xFFFFFF}, // curveBackground
    {0xDCDCDC, 0x000000}, // curveText
    {0x800000, 0x000000}, // curve
    {0xFFFFFF, 0x000000}, // selectedCurve
    {0x3F3F3F, 0xC0C0C0}, // curveGrid
    {0x999999, 0x000000}, // curveAxis
    {0xFF8000, 0xFF8000}, // curveArea
    {0xA0A000, 0x808080}, // curveMarker
    {0x000000, 0x000000}, // curveMarkerLine
    {0xFFFF20, 0xFFFF20}, // selectedCurveMarker

    {0x969CA5, 0x747474}, // undoneStep
    {0xFFFF40, 0xFFFF40}, // newestStep
    {0x000000, 0x000000}, // newestStepText

    {0x1E1E1E, 0x1E1E1E}, // gridBackground
    {0x222222, 0x222222}, // gridRow
    {0x050505, 0x050505}, // gridValueCell
    {0x2A2A2A, 0x2A2A2A}, // gridSeparator
    {0xDCDCDC, 0xDCDCDC}, // gridText
    {0x8C8C8C, 0x8C8C8C}, // gridDimText
    {0xFF6E6E, 0xFF6E6E}, // gridRefusal
    {0xCACACA, 0xCACACA}, // gridExpander
    {0xFFFFFF, 0xFFFFFF}, // gridConnector
    {0xAA0000, 0xAA0000}, // gridEditorFrame
    {0x005ACC, 0x005ACC}, // gridFocusedRow
    {0xFFFFFF, 0xFFFFFF}, // gridFocusedRowText
    {0x709070, 0x709070}, // gridFilterFocusRow
    {0x000000, 0x000000}, // gridFilterFocusRowText
    {0x888888, 0x888888}, // gridUnfocusedRow
    {0x000000, 0x000000}, // gridUnfocusedRowText
    {0x2D2D30, 0x2D2D30}, // gridList
    {0xFF8728, 0xFF8728}, // gridChosenEntry
    {0x000000, 0x000000}, // gridChosenEntryText
    {0xFFC0CB, 0xFFC0CB}, // gridTableRow
    {0xFF0000, 0xFF0000}, // gridConflict

    {0x2E2E2E, 0xC8C8C8}, // propertyCaption
    {0xFFD700, 0xAA0000}, // propertyCaptionText
    {0x000000, 0x000000}, // pastelText

    {0x1E2023, 0x808080}, // desktopBackground
    {0x505050, 0x2887FF}, // desktopSplitter
    {0x167ABD, 0xBEE0FF}, // tabHover
    {0x0060AA, 0x75B3FF}, // tabSelected
    {0xFFFFFF, 0x000000}, // tabText
    {0xFFFFFF, 0x000000}, // tabSelectedText

    {0x1E1E1E, 0xFFFEF4}, // tuneBackground
    {0x323232, 0x323232}, // tuneLine
    {0xDCDCDC, 0x000000}, // tuneText
    {0x969CA5, 0x505050}, // tuneUnit
    {0xFF0000, 0xFF0000}, // tuneAlarm
    {0x000000, 0x000000}, // lambdaScaleLine
    {0xF9D20B, 0xF9D20B}, // lambdaMarker
    {0x808080, 0x808080}, // lambdaDeviation

    {0x303030, 0xEEEEEE}, // diagnosticsBox
    {0x3F3F46, 0x999999}, // diagnosticsLine
    {0xFF0000, 0xFF0000}, // deletedChannel

    {0x1E1E1E, 0x1E1E1E}, // graphBackground
    {0xDCDCDC, 0xDCDCDC}, // graphText
    {0x3F3F46, 0x3F3F46}, // graphLine
    {0x303030, 0x303030}, // graphShade
    {0x2F2F33, 0x2F2F33}, // graphGrid
    {0xFFFFFF, 0xFFFFFF}, // graphValueMark
    {0xFF0000, 0xFF0000}, // graphLapA
    {0x40A0FF, 0x40A0FF}, // graphLapB
    {0x353535, 0x353535}, // graphLane
    {0xB4B4B4, 0xB4B4B4}, // legendActiveBracket
    {0x787878, 0x787878}, // legendOtherBracket
    {0x00FF00, 0x00FF00}, // legendAutoscale
    {0xFF0000, 0xFF0000}, // legendUnbound
    {0x111111, 0x111111}, // timeStripBackground
    {0x264E78, 0x264E78}, // timeStripRange
    {0x334433, 0x334433}, // bookmarkFill
    {0x00FF00, 0x00FF00}, // bookmarkLine
    {0x404040, 0x404040}, // scatterBackground
    {0xFFFFFF, 0xFFFFFF}, // scatterHighlight
    {0xFF0010, 0xFF0010}, // scatterCursor
    {0xE0E0E0, 0xE0E0E0}, // scatterMajorGrid
    {0x707070, 0x707070}, // scatterMinorGrid
    {0xFFFFFF, 0xFFFFFF}, // scatterZeroLine
    {0xFFFFFF, 0xFFFFFF}, // scatterText
    {0xFF0000, 0xFF0000}, // scatterUnbound
    {0x20A000, 0xF00000}, // scopePrimary
    {0xFFFF0F, 0x0000F0}, // scopeCamshaft
    {0xFFFFFF, 0xFFFFFF}, // scopeEventPulse
    {0xDCDCDC, 0x000000}, // scopeText
    {0xFFD700, 0xD40000}, // scopeRangeText
    {0x1E1E1E, 0xF4FEFF}, // scopeRow
    {0x252525, 0xFFFEF4}, // scopeOtherRow
    {0x264E78, 0xE0F0F0}, // scopeSelection
    {0x2F2F33, 0xD8D8D8}, // scopeMinorGrid
    {0x3F3F46, 0xB0B0B0}, // scopeMajorGrid
    {0x3F3F46, 0x999999}, // scopeSeparator
    {0x111111, 0xB0B0C0}, // scopeAxis
    {0x3F3F46, 0x6060A0}, // scopeAxisLine
    {0xDCDCDC, 0x202080}, // scopeMouseLine
    {0xFF0000, 0xFF0000}, // scopeMissing
    {0x00FF00, 0x00FF00}, // scopeMarker
    {0x808080, 0x808080}, // scopeWait
    {0xF00000, 0xF00000}, // scopeLane1
    {0x1E90FF, 0x1E90FF}, // scopeLane2
    {0xFF8000, 0xFF8000}, // scopeLane3
    {0x20A000, 0x20A000}, // scopeLane4
    {0xFFD700, 0xFFD700}, // scopeLane5

    {0xE00000, 0xE00000}, // alarm
    {0xFFFFFF, 0xFFFFFF}, // alarmText
    {0xFFFF00, 0xFFFF00}, // warningAlarm
    {0x000000, 0x000000}, // warningAlarmText
    {0x000000, 0x000000}, // statusFieldText
    {0xFFFFFF, 0xFFFFFF}, // statusLoading
    {0xFFF467, 0xFFF467}, // dropIndicator
    {0x252525, 0xFFFEF4}, // obd2List
    {0x1E1E1E, 0xF4FEFF}, // obd2Row
    {0x8C8C8C, 0x707070}, // obd2NoError
    {0xA8A8A8, 0x585858}, // obd2SinceClear
    {0xC4C4C4, 0x3C3C3C}, // obd2SinceError
    {0xDCDCDC, 0x000000}, // obd2BothCounters
    {0x12151B, 0x12151B}, // splashBackground
    {0xC8CFD8, 0xC8CFD8}, // splashText
};
static_assert(std::size(drawnPalette) == static_cast<size_t>(eDrawnColour::splashText) + 1);

constexpr eRgb lambdaScale[] = {{135, 238, 197}, {121, 218, 184}, {108, 198, 172}, {95, 179, 160},
                                {82, 159, 148},  {69, 139, 135},  {56, 119, 123},  {42, 99, 110}};

uint32_t themed(const eColourPair& pair)
{
    return isDarkTheme && darkThemeAllowed ? pair.dark : pair.light;
}

eRgb toRgb(uint32_t rgb)
{
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
}
}

void initTheme(bool dark)
{
    isDarkTheme = dark;
    useDarkNativeTheme(dark);
    useLastingScrollBars();
    styleNativeBars(themeColour(eThemeColour::panel));
    initScreenScale();
}

void initScreenScale()
{
    const wxSize scaled = wxWindow::FromDIP(wxSize{designDpi, designDpi}, nullptr);
    uiScaleX = static_cast<float>(scaled.x) / designDpi;
    uiScale = static_cast<float>(scaled.y) / designDpi;
}

int getScreenDpiX()
{
    return static_cast<int>(std::lround(uiScaleX * designDpi));
}

int dpiScaleX(int length)
{
    return length < 0 || length > largestScaledLength ? length : (length * getScreenDpiX() + designDpi / 2) / designDpi;
}

int dpiUnscaleX(int pixels)
{
    const int dpi = getScreenDpiX();
    return pixels < 0 || pixels > largestScaledLength ? pixels : (pixels * designDpi + dpi / 2) / dpi;
}

wxColour themeColour(eThemeColour colour)
{
    return toRgb(themed(palette[static_cast<size_t>(colour)]));
}

eRgb drawnColour(eDrawnColour colour)
{
    return toRgb(themed(drawnPalette[static_cast<size_t>(colour)]));
}

std::span<const eRgb> lambdaScaleColours()
{
    return lambdaScale;
}

double cellColourSaturation()
{
    return isDarkTheme && darkThemeAllowed ? 0.7 : 0.5;
}

void applyThemeColours(wxWindow* window, eThemeColour background)
{
    window->SetBackgroundColour(themeColour(background));
    window->SetForegroundColour(themeColour(eThemeColour::text));
}

eCaptionColours captionColours(bool active)
{
    if (isDarkTheme)
        return active ? eCaptionColours{{0, 122, 204}, *wxWHITE} : eCaptionColours{{70, 70, 79}, {208, 208, 208}};
    return {wxSystemSettings::GetColour(active ? wxSYS_COLOUR_ACTIVECAPTION : wxSYS_COLOUR_INACTIVECAPTION),
            wxSystemSettings::GetColour(active ? wxSYS_COLOUR_CAPTIONTEXT : wxSYS_COLOUR_INACTIVECAPTIONTEXT)};
}

wxColour contrastingTextColour(const wxColour& background)
{
    return background.GetLuminance() > 0.55 ? *wxBLACK : *wxWHITE;
}

wxFont makeBoldFont(const wxFont& font)
{
    return font.Bold();
}

double contrastRatio(const wxColour& a, const wxColour& b)
{
    // The sRGB curve undone, and the channels weighed as the eye does.
    const auto luminance = [](const wxColour& colour) {
        const auto linear = [](unsigned char channel) {
            const double value = channel / 255.0;
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.Red()) + 0.7152 * linear(colour.Green()) + 0.0722 * linear(colour.Blue());
    };
    constexpr double flare = 0.05; // Added to both sides.
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + flare) / (std::min(first, second) + flare);
}
