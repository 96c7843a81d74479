/*
 * Shows the shared tune display in a pane of a desktop. Painting goes to m_view, which takes its
 * pictures from theTuneDisplay, and mouse input is bound to theTuneDisplay directly. The pane
 * itself adds the caption bar and works out the least width at which the captions stay readable,
 * keeping measured text widths between calls.
 */
#include "UI/Logs/TuneDisplay/TuneDisplayPanel.h"

#include "Model/Channels/LogMap.h"
#include "UI/Dialogs/HelpManual.h"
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
    setHelpTopic(helpTopicName(eHelpTopic::tuneDisplay));
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);
    SetSizer(sizer);

    // wxAutoBufferedPaintDC needs this style: the background is not erased before a paint, so
    // OnPaint has to cover it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    ownInheritedFontAndColour(*this);
    Bind(wxEVT_PAINT, &eTuneDisplayPanel::OnPaint, this);
    // The areas depend on the window's size, so a resize repaints everything. Skip lets the sizer
    // still lay out the caption bar.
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
    // The captions come from the channels' names, a few hundred at most; the memory starts again past that, and
    // whenever the screen's scale or the toolkit's text resolution changed, which a probe's extent shows.
    constexpr size_t mostRemembered = 1024;
    wxSize probe;
    GetTextExtent("Mg", &probe.x, &probe.y, nullptr, nullptr, &font);
    if (const double scale = GetContentScaleFactor();
        scale != m_captionScale || probe != m_captionProbe || m_captionWidths.size() >= mostRemembered)
    {
        m_captionWidths.clear();
        m_captionScale = scale;
        m_captionProbe = probe;
    }
    int widest = 0;
    for (int row = 0; row < grid.rows(); ++row)
        for (int column = 0; column < grid.columns(); ++column)
            widest = std::max(
                widest, leastCellWidth(theTuneDisplay->grid.find({row, column})->read(), [&](const wxString& text) {
                    // A caption found in the map is not measured again, and equal captions in
                    // several cells share one entry.
                    const auto [known, isNew] = m_captionWidths.try_emplace(text, 0);
                    if (isNew)
                        GetTextExtent(text, &known->second, nullptr, nullptr, nullptr, &font);
                    return known->second;
                }));
    // Columns share one width, so the widest caption counts for each: 80 pixels in a grid of 3
    // columns gives 240. A grid without rows gives 0.
    return widest * grid.columns();
}

void eTuneDisplayPanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{this};
    m_view.paint(dc);
}
