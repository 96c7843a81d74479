#include "UI/Logs/TuneDisplay/TuneDisplayPanel.h"

#include "UI/Logs/TuneDisplay/TuneDisplayCore.h"
#include "UI/wx/OwnAttributes.h"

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

void eTuneDisplayPanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{this};
    m_view.paint(dc);
}
