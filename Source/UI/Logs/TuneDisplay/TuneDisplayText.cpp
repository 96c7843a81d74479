#include "UI/Logs/TuneDisplay/TuneDisplayText.h"

#include "Platform/GlyphText.h"
#include "Platform/ShapedText.h"
#include "UI/wx/Theme.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

wxColour tuneDisplayTextColour()
{
    return drawnColour(eDrawnColour::tuneText);
}

wxFont tuneDisplayFont(int pointSize, bool bold)
{
    // The display lays its readings out several times a second in a few sizes: each font is made once. Kept to the
    // end, as the toolkit must not be asked to free them while the program's statics go.
    static auto& made = *new std::map<std::pair<int, bool>, wxFont>;
    const auto [entry, isNew] = made.try_emplace({pointSize, bold});
    if (isNew)
        entry->second = wxFont{wxFontInfo(pointSize).Family(wxFONTFAMILY_DEFAULT).Bold(bold)};
    return entry->second;
}

namespace
{
// The extents of the texts measured in one font at one scale. The font is held, so that what it shares with the copies
// it was measured for stays as it is, and is not handed to another font.
struct eMeasuredTexts
{
    wxFont font;
    double scale = 0;
    std::unordered_map<wxString, wxSize> extents;
};
}

wxSize measureText(wxDC& dc, const wxString& text)
{
    // The readings change, so the texts measured do too: the memory is emptied now and then.
    constexpr size_t mostRemembered = 4096;
    constexpr size_t mostFonts = 64; // A resize tries many sizes of the display's fonts.
    // Kept to the end, as the toolkit must not be asked to free the fonts while the program's statics go.
    static auto& remembered = *new std::vector<eMeasuredTexts>;
    static size_t count = 0;
    if (const std::optional<wxSize> size = glyphTextSize(dc, text))
        return *size;
    const wxFont& font = dc.GetFont();
    const double scale = dc.GetContentScaleFactor();
    auto measured = std::ranges::find_if(remembered, [&](const eMeasuredTexts& texts) {
        return texts.font.GetRefData() == font.GetRefData() && texts.scale == scale;
    });
    if (measured == remembered.end() || count >= mostRemembered)
    {
        if (count >= mostRemembered || remembered.size() >= mostFonts)
        {
            remembered.clear();
            count = 0;
        }
        measured = remembered.insert(remembered.end(), eMeasuredTexts{font, scale, {}});
    }
    if (const auto found = measured->extents.find(text); found != measured->extents.end())
        return found->second;
    const wxSize extent = dc.GetTextExtent(text);
    measured->extents.emplace(text, extent);
    ++count;
    return extent;
}

void drawTextAt(wxDC& dc, const wxString& text, wxPoint position)
{
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (!context || dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT || text.Contains("\n"))
        return dc.DrawText(text, position);
    if (!drawGlyphText(dc, text, position) && !drawShapedText(dc, text, position))
        context->DrawText(text, position.x, position.y);
}

int fontSizeFor(wxDC& dc, wxSize letterRoom, int smallest)
{
    constexpr int measuredSize = 100;
    constexpr int avoidedSize = 70; // The toolkit takes it for wxDEFAULT.
    dc.SetFont(tuneDisplayFont(measuredSize, true));
    const wxSize letter = measureText(dc, "A");
    const int fitting = std::min(letterRoom.x * measuredSize / std::max(letter.x, 1),
                                 letterRoom.y * measuredSize / std::max(letter.y, 1));
    return fitting == avoidedSize ? fitting - 1 : std::max(fitting, smallest);
}

wxSize selectFontToFit(wxDC& dc, const wxString& text, int width, int pointSize, bool bold)
{
    for (;; --pointSize)
    {
        dc.SetFont(tuneDisplayFont(pointSize, bold));
        const wxSize extent = measureText(dc, text);
        if (extent.x <= width || pointSize <= smallestLegibleFontSize)
            return extent;
    }
}
