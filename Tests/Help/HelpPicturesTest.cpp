// The manual's pictures on a page narrower than they are.

#include "UI/Dialogs/HelpPictures.h"
#include "Common/Files.h"
#include "Support/Windows/ApplicationTest.h"

#include <climits>
#include <functional>
#include <wx/dcmemory.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/sizer.h>

namespace
{
// Each test writes a PNG into its own temporary folder, shows it by way of an HTML page in a real
// frame, and then examines the laid-out cell tree. The cell's size tells how the picture was
// fitted, and drawing the cell into a bitmap tells whether all of it is there.
class HelpPictures : public eOfflineApplicationTest
{
protected:
    void SetUp() override
    {
        eOfflineApplicationTest::SetUp();
        wxImage::AddHandler(new wxPNGHandler);
        m_folder = wxFileName::CreateTempFileName("pictures");
        // CreateTempFileName also creates an empty file, which has to go before a folder can take
        // the same name.
        wxRemoveFile(m_folder);
        wxMkdir(m_folder);
    }

    void TearDown() override
    {
        // Still null when a test stops before showPage.
        if (m_frame)
            m_frame->Destroy();
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
        eOfflineApplicationTest::TearDown();
    }

    // A picture of three upright bands, red, green and blue, so that a cut one lacks the blue at its right.
    wxString writePicture(const wxString& name, int width, int height)
    {
        wxImage image{width, height};
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
            {
                // Integer division picks the band: at width 900, columns 0 to 299 give 0, 300 to
                // 599 give 1 and 600 to 899 give 2.
                const int band = x * 3 / width;
                image.SetRGB(x, y, band == 0 ? 255 : 0, band == 1 ? 255 : 0, band == 2 ? 255 : 0);
            }
        const wxString path = joinPath(m_folder, name);
        image.SaveFile(path, wxBITMAP_TYPE_PNG);
        return path;
    }

    // The width is that of the whole frame, so the page's client area is somewhat narrower; the
    // tests therefore compare with GetClientSize and not with this number.
    wxHtmlWindow* showPage(const wxString& picture, int width)
    {
        m_frame = new wxFrame{nullptr, wxID_ANY, "Page", wxDefaultPosition, wxSize{width, 500}};
        auto* page = new wxHtmlWindow{m_frame};
        fitPicturesToPage(*page);
        auto* sizer = new wxBoxSizer{wxVERTICAL};
        sizer->Add(page, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        // The page gets its final width here, before SetPage lays out the HTML.
        m_frame->Layout();
        page->SetPage("<html><body><p>Text before.</p><p><img src=\"" + picture +
                      "\" alt=\"A window\"></p></body></html>");
        return page;
    }

    // The page's cell that is not a container and is taller than a line of text: the picture.
    static const wxHtmlCell* pictureOf(const wxHtmlWindow& page)
    {
        const wxHtmlCell* found = nullptr;
        // A std::function, because the lambda calls itself. The check of found in the loop ends
        // the walk at each level once a cell is found.
        const std::function<void(const wxHtmlCell*)> visit = [&](const wxHtmlCell* cell) {
            for (; cell && !found; cell = cell->GetNext())
            {
                if (cell->GetFirstChild())
                    visit(cell->GetFirstChild());
                else if (cell->GetHeight() > 40)
                    found = cell;
            }
        };
        visit(page.GetInternalRepresentation());
        return found;
    }

    // The colour at the right edge of the picture as the cell draws it.
    static wxColour rightEdgeOf(wxHtmlCell& cell)
    {
        wxBitmap canvas{cell.GetWidth(), cell.GetHeight()};
        {
            // The inner scope ends the DC's hold on the bitmap before ConvertToImage reads it.
            wxMemoryDC dc{canvas};
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            wxHtmlRenderingInfo info;
            // A cell draws at the given offset plus its own position, so the negated position puts
            // it at the canvas origin. The range 0 to INT_MAX keeps all of it in view.
            cell.Draw(dc, -cell.GetPosX(), -cell.GetPosY(), 0, INT_MAX, info);
        }
        const wxImage drawn = canvas.ConvertToImage();
        const int x = drawn.GetWidth() - 2, y = drawn.GetHeight() / 2;
        return wxColour{drawn.GetRed(x, y), drawn.GetGreen(x, y), drawn.GetBlue(x, y)};
    }

    wxString m_folder;
    wxFrame* m_frame = nullptr;
};
}

TEST_F(HelpPictures, aPictureWiderThanThePageIsDrawnWholeAsWideAsThePage)
{
    wxHtmlWindow* page = showPage(writePicture("wide.png", 900, 300), 500);
    auto* picture = const_cast<wxHtmlCell*>(pictureOf(*page));
    ASSERT_NE(picture, nullptr);
    EXPECT_LE(picture->GetWidth(), page->GetClientSize().x);
    // Guards against shrinking too far: with a client width of 480 the picture must be wider than
    // 360.
    EXPECT_GT(picture->GetWidth(), page->GetClientSize().x * 3 / 4);
    EXPECT_NEAR(picture->GetHeight(), picture->GetWidth() / 3.0, 1.0) << "The picture keeps its proportions";
    // No part of it lies beyond a scroll bar: its right-hand third is drawn.
    int pageWidth = 0, pageHeight = 0;
    page->GetVirtualSize(&pageWidth, &pageHeight);
    EXPECT_LE(pageWidth, page->GetClientSize().x);
    // Cut off at about 480 of its 900 columns, the picture would end in the green band.
    const wxColour edge = rightEdgeOf(*picture);
    EXPECT_GT(edge.Blue(), 200);
    EXPECT_LT(edge.Green(), 60);
}

TEST_F(HelpPictures, aPictureThatFitsThePageIsShownAtItsOwnSize)
{
    wxHtmlWindow* page = showPage(writePicture("narrow.png", 240, 120), 700);
    auto* picture = const_cast<wxHtmlCell*>(pictureOf(*page));
    ASSERT_NE(picture, nullptr);
    // An exact match, so a small picture is not enlarged either.
    EXPECT_EQ(picture->GetWidth(), 240);
    EXPECT_EQ(picture->GetHeight(), 120);
    EXPECT_GT(rightEdgeOf(*picture).Blue(), 200);
}

TEST_F(HelpPictures, aPictureThatCannotBeReadLeavesThePageReadable)
{
    const wxString path = joinPath(m_folder, "broken.png");
    // The temporary wxFile closes at the end of this statement, so the content is on disk before
    // the page loads it.
    wxFile{path, wxFile::write}.Write("not a picture");
    wxHtmlWindow* page = showPage(path, 500);
    EXPECT_EQ(pictureOf(*page), nullptr);
    EXPECT_TRUE(page->ToText().Contains("Text before."));
}
