// The program's colours read on the backgrounds they are shown on, in either theme.
#include "UI/wx/Theme.h"
#include "Support/Test.h"

namespace
{
class Theme : public eTest
{
protected:
    ~Theme() override { isDarkTheme = true; }
};
}

TEST(ContrastRatio, RunsFromOneForTheSameColourToTwentyOneForBlackAndWhite)
{
    EXPECT_DOUBLE_EQ(contrastRatio(*wxRED, *wxRED), 1);
    EXPECT_NEAR(contrastRatio(*wxBLACK, *wxWHITE), 21, 1e-9);
    EXPECT_DOUBLE_EQ(contrastRatio(*wxWHITE, *wxBLACK), contrastRatio(*wxBLACK, *wxWHITE));
    // Pure blue is nearly as dark as black to the eye.
    EXPECT_LT(contrastRatio(wxColour{0, 0, 255}, wxColour{30, 30, 30}), 2);
}

// Every text of ours has a contrast of 4.5 on what it is written on, a line or a mark 3, in either theme.
TEST_F(Theme, TextAndMarksReadOnEveryBackground)
{
    using enum eThemeColour;
    constexpr double forText = 4.5;
    constexpr double forMark = 3;
    const struct
    {
        eThemeColour foreground;
        double least;
        std::vector<eThemeColour> backgrounds;
    } uses[] = {
        {eThemeColour::text, forText, {window, stripe, panel, raised, selection, inactiveSelection, errorField}},
        {dimText, forText, {window, stripe, panel, raised}},
        // The status bar's fields write their state in these, a refused count in the last.
        {good, forText, {window, panel}},
        {warning, forText, {window, panel}},
        {error, forText, {window, panel}},
        {accent, forMark, {window, panel}},
    };

    // What the views draw: a text and what it is drawn on.
    using D = eDrawnColour;
    const std::pair<D, std::vector<D>> drawnTexts[] = {
        {D::tableTitle, {D::tableBackground}},
        {D::tableHeaderText, {D::tableHeader, D::tableHighlightedHeader}},
        {D::surfaceText, {D::tableBackground}},
        {D::tableEditorText, {D::tableCellEditor, D::tableBinEditor}},
        {D::curveText, {D::curveBackground}},
        {D::newestStepText, {D::newestStep}},
        {D::gridText, {D::gridBackground, D::gridRow, D::gridValueCell, D::gridList}},
        {D::gridDimText, {D::gridBackground, D::gridRow}},
        {D::gridRefusal, {D::gridBackground, D::gridRow}},
        {D::gridFocusedRowText, {D::gridFocusedRow}},
        {D::gridFilterFocusRowText, {D::gridFilterFocusRow}},
        {D::gridUnfocusedRowText, {D::gridUnfocusedRow}},
        {D::gridChosenEntryText, {D::gridChosenEntry}},
        {D::propertyCaptionText, {D::propertyCaption}},
        {D::tabText, {D::tabHover}},
        {D::tabSelectedText, {D::tabSelected}},
        {D::tuneText, {D::tuneBackground}},
        {D::tuneUnit, {D::tuneBackground}},
        {D::graphText, {D::graphBackground, D::graphShade}},
        {D::scatterText, {D::scatterBackground}},
        {D::scopeText, {D::scopeRow, D::scopeOtherRow}},
        {D::scopeRangeText, {D::scopeRow, D::scopeOtherRow}},
        {D::alarmText, {D::alarm}},
        {D::warningAlarmText, {D::warningAlarm}},
        {D::statusFieldText, {D::statusLoading}},
        {D::splashText, {D::splashBackground}},
        {D::obd2NoError, {D::obd2Row}},
        {D::obd2SinceClear, {D::obd2Row}},
        {D::obd2SinceError, {D::obd2Row}},
        {D::obd2BothCounters, {D::obd2Row}},
    };
    // Drawn texts on the theme's colours.
    const std::pair<D, std::vector<eThemeColour>> textsOnTheme[] = {
        {D::undoneStep, {window}},
        {D::tabText, {panel}},
    };

    for (const bool dark : {true, false})
    {
        isDarkTheme = dark;
        const std::string theme = dark ? "dark: " : "light: ";
        for (const auto& [foreground, least, backgrounds] : uses)
            for (const eThemeColour background : backgrounds)
                EXPECT_GE(contrastRatio(themeColour(foreground), themeColour(background)), least)
                    << theme << static_cast<int>(foreground) << " on " << static_cast<int>(background);
        for (const auto& [foreground, backgrounds] : drawnTexts)
            for (const D background : backgrounds)
                EXPECT_GE(contrastRatio(drawnColour(foreground), drawnColour(background)), forText)
                    << theme << "drawn " << static_cast<int>(foreground) << " on " << static_cast<int>(background);
        for (const auto& [foreground, backgrounds] : textsOnTheme)
            for (const eThemeColour background : backgrounds)
                EXPECT_GE(contrastRatio(drawnColour(foreground), themeColour(background)), forText)
                    << theme << "drawn " << static_cast<int>(foreground) << " on " << static_cast<int>(background);
        // The connection's field is filled with its level.
        for (const eThemeColour level : {good, warning, error})
            EXPECT_GE(contrastRatio(contrastingTextColour(themeColour(level)), themeColour(level)), forText)
                << theme << "on level " << static_cast<int>(level);
    }
}
