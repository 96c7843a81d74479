#include "UI/Logs/TuneDisplay/TuneDisplayText.h"

#include "Platform/GlyphText.h"
#include "Platform/ShapedText.h"
#include "UI/wx/Theme.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <map>
#include <tuple>
#include <utility>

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

wxSize measureText(wxDC& dc, const wxString& text)
{
    // The readings change, so the texts measured do too: the memory is emptied now and then.
    constexpr size_t mostRemembered = 4096;
    using eKey = std::tuple<wxString, wxString, int, int, bool, double>;
    static std::map<eKey, wxSize> remembered;
    if (const std::optional<wxSize> size = glyphTextSize(dc, text))
        return *size;
    const wxFont font = dc.GetFont();
    eKey key{text,
             font.GetFaceName(),
             font.GetPointSize(),
             static_cast<int>(font.GetWeight()),
             font.GetStyle() != wxFONTSTYLE_NORMAL,
             dc.GetContentScaleFactor()};
    if (const auto found = remembered.find(key); found != remembered.end())
        return found->second;
    if (remembered.size() >= mostRemembered)
        remembered.clear();
    const wxSize extent = dc.GetTextExtent(text);
    remembered.emplace(std::move(key), extent);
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
