#include "UI/Logs/TuneDisplay/TuneDisplayText.h"

#include "UI/wx/Theme.h"

#include <wx/dc.h>

wxColour tuneDisplayTextColour()
{
    return drawnColour(eDrawnColour::tuneText);
}

wxFont tuneDisplayFont(int pointSize, bool bold)
{
    return wxFont{wxFontInfo(pointSize).Family(wxFONTFAMILY_DEFAULT).Bold(bold)};
}

int fontSizeFor(wxDC& dc, wxSize letterRoom, int smallest)
{
    constexpr int measuredSize = 100;
    constexpr int avoidedSize = 70; // The toolkit takes it for wxDEFAULT.
    dc.SetFont(tuneDisplayFont(measuredSize, true));
    const wxSize letter = dc.GetTextExtent("A");
    const int fitting = std::min(letterRoom.x * measuredSize / std::max(letter.x, 1),
                                 letterRoom.y * measuredSize / std::max(letter.y, 1));
    return fitting == avoidedSize ? fitting - 1 : std::max(fitting, smallest);
}

wxSize selectFontToFit(wxDC& dc, const wxString& text, int width, int pointSize, bool bold)
{
    for (;; --pointSize)
    {
        dc.SetFont(tuneDisplayFont(pointSize, bold));
        const wxSize extent = dc.GetTextExtent(text);
        if (extent.x <= width || pointSize <= smallestLegibleFontSize)
            return extent;
    }
}
