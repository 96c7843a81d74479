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
    {0x969CA5, 0x686E76}, // dimText
    {0x4C9DF5, 0x1569C7}, // accent
    {0x24528A, 0xBBD8FA}, // selection
    {0x38424F, 0xDCE3EB}, // inactiveSelection
    {0x62C46C, 0x1E7F2B}, // good
    {0xF2B63D, 0xA86A00}, // warning
    {0xFF6B66, 0xC4231D}, // error
    {0x6E2B2B, 0xFFB0B0}, // errorField
};
static_assert(std::size(palette) == static_cast<size_t>(eThemeColour::errorField) + 1);
}

void initTheme(bool dark)
{
    isDarkTheme = dark;
    useDarkNativeTheme(dark);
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
    const eColourPair& pair = palette[static_cast<size_t>(colour)];
    const uint32_t rgb = isDarkTheme && darkThemeAllowed ? pair.dark : pair.light;
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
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
