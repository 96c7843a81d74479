#include "UI/Logs/TuneDisplay/TuneDisplayPanel.h"

#include "Model/Channels/LogMap.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCellLayout.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCore.h"
#include "UI/Logs/TuneDisplay/TuneDisplayText.h"
#include "UI/wx/OwnAttributes.h"
#include "UI/wx/Theme.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>

eTuneDisplayPanel::eTuneDisplayPanel(wxWindow* parent) : eContainerPane{parent}
{
    setIcon(eTuneDisplayCore::iconName);
    setCaption(eTuneDisplayCore::title);
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);
    SetSizer(sizer);

    SetBackgroundStyle(wxBG_STYLE_PAINT);
    ownInheritedFontAndColour(*this);
    Bind(wxEVT_PAINT, &eTuneDisplayPanel::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh();
        event.Skip();
    });
    theTuneDisplay->bindMouse(*this, true);
}

int eTuneDisplayPanel::leastReadableWidth() const
{
    const eTuneDisplayGrid& grid = theTuneDisplay->grid;
    const wxFont font = tuneDisplayFont(smallestLegibleFontSize, false);
    int widest = 0;
    for (int row = 0; row < grid.rows(); ++row)
        for (int column = 0; column < grid.columns(); ++column)
            widest = std::max(
                widest, leastCellWidth(theTuneDisplay->grid.find({row, column})->read(), [&](const wxString& text) {
                    int width = 0;
                    GetTextExtent(text, &width, nullptr, nullptr, nullptr, &font);
                    return width;
                }));
    return widest * grid.columns();
}

void eTuneDisplayPanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{this};
    m_view.paint(dc);
}
