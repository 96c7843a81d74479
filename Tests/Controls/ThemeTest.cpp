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

TEST_F(Theme, TextAndMarksReadOnEveryBackground)
{
    using enum eThemeColour;
    const struct
    {
        eThemeColour foreground;
        double least;
        std::vector<eThemeColour> backgrounds;
    } uses[] = {
        {text, 4.5, {window, stripe, panel, raised, selection, inactiveSelection}},
        {dimText, 3, {window, stripe, panel}},
        {accent, 3, {window, panel}},
        {good, 3, {window, panel}},
        {warning, 3, {window, panel}},
        {error, 3, {window, panel}},
        {text, 4.5, {errorField}},
    };
    for (const bool dark : {true, false})
    {
        isDarkTheme = dark;
        for (const auto& [foreground, least, backgrounds] : uses)
            for (const eThemeColour background : backgrounds)
                EXPECT_GE(contrastRatio(themeColour(foreground), themeColour(background)), least)
                    << (dark ? "dark: " : "light: ") << static_cast<int>(foreground) << " on "
                    << static_cast<int>(background);
    }
}
