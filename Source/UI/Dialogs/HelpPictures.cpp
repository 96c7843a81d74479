#include "UI/Dialogs/HelpPictures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/filesys.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/html/winpars.h>
#include <wx/image.h>
#include <wx/log.h>

namespace
{
// A picture at its own size, or, where the page is narrower, as wide as the page with its proportions kept.
class eFittedPictureCell : public wxHtmlCell
{
public:
    explicit eFittedPictureCell(const wxImage& image) : m_image{image}
    {
        m_Width = m_image.GetWidth();
        m_Height = m_image.GetHeight();
        m_Descent = 0;
    }

    void Layout(int width) override
    {
        const int own = m_image.GetWidth();
        m_Width = width > 0 ? std::min(own, width) : own;
        m_Height = own > 0 ? static_cast<int>(std::lround(double(m_image.GetHeight()) * m_Width / own)) : 0;
        wxHtmlCell::Layout(width);
    }

    void Draw(wxDC& dc, int x, int y, int, int, wxHtmlRenderingInfo&) override
    {
        if (!m_image.IsOk() || m_Width <= 0 || m_Height <= 0)
            return;
        // The bitmap is made at the screen's resolution, so that at a scale of 2 a picture narrowed to the page keeps
        // the detail that its pixels have.
        const double scale = std::max(1.0, dc.GetContentScaleFactor());
        const wxSize pixels{static_cast<int>(std::lround(m_Width * scale)),
                            static_cast<int>(std::lround(m_Height * scale))};
        if (!m_shown.IsOk() || m_shownPixels != pixels)
        {
            m_shownPixels = pixels;
            // Averaging keeps the text of a narrowed picture even; the toolkit's bicubic enlargement would take some
            // 40 ms a picture each time the page's width changes, bilinear a quarter of that.
            const wxImageResizeQuality quality =
                pixels.x < m_image.GetWidth() ? wxIMAGE_QUALITY_BOX_AVERAGE : wxIMAGE_QUALITY_BILINEAR;
            m_shown = pixels == m_image.GetSize()
                          ? wxBitmap{m_image}
                          : wxBitmap{m_image.Scale(pixels.x, pixels.y, quality), wxBITMAP_SCREEN_DEPTH, scale};
        }
        dc.DrawBitmap(m_shown, x + m_PosX, y + m_PosY, true);
    }

private:
    wxImage m_image;
    wxBitmap m_shown;
    wxSize m_shownPixels;
};

// <img src="..."> of the manual's pages, which give no size, alignment or map.
class eFittedPictureHandler : public wxHtmlWinTagHandler
{
public:
    wxString GetSupportedTags() override { return "IMG"; }

    bool HandleTag(const wxHtmlTag& tag) override
    {
        wxString source;
        if (!tag.GetParamAsString("SRC", &source))
            return false;
        const std::unique_ptr<wxFSFile> file{m_WParser->OpenURL(wxHTML_URL_IMAGE, source)};
        wxImage image;
        if (file && file->GetStream())
        {
            const wxLogNull quiet;
            image.LoadFile(*file->GetStream(), wxBITMAP_TYPE_ANY);
        }
        if (!image.IsOk())
            return false;
        auto* cell = new eFittedPictureCell{image};
        m_WParser->ApplyStateToCell(cell);
        m_WParser->GetContainer()->InsertCell(cell);
        return false;
    }
};
}

void fitPicturesToPage(wxHtmlWindow& window)
{
    // The parser owns its handlers; this one takes the place of the toolkit's for IMG.
    window.GetParser()->AddTagHandler(new eFittedPictureHandler);
}
