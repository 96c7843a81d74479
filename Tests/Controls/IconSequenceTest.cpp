// The icons that mark channels in the graph colours follow those colours.
#include "Common/ClientSettings.h"
#include "Support/Windows/WindowTest.h"

namespace
{
using IconSequence = eWindowTest;

std::vector<wxImage> imagesOf(const std::vector<wxBitmap>& sequence)
{
    std::vector<wxImage> images;
    for (const wxBitmap& icon : sequence)
        images.push_back(icon.ConvertToImage());
    return images;
}

bool samePixels(const wxImage& a, const wxImage& b)
{
    // The sizes are compared first, so that the second buffer is not read past its end. Only the
    // colour bytes count, not the alpha.
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

TEST_F(IconSequence, IsDrawnAgainInColoursChangedSinceItWasLastAsked)
{
    const std::vector<wxImage> before = imagesOf(theIconLibrary->getSequence("logGraph"));
    ASSERT_EQ(before.size(), size_t{eIconLibrary::sequenceLength});

    std::vector<eRgb> colours = theSettings->getGraphColours();
    // Blue, or red if the first colour is blue already, so that the colour really changes.
    colours.front() = colours.front() == eRgb{0, 0, 255} ? eRgb{255, 0, 0} : eRgb{0, 0, 255};
    theSettings->setGraphColours(colours);
    const std::vector<wxImage> changed = imagesOf(theIconLibrary->getSequence("logGraph"));
    ASSERT_EQ(changed.size(), before.size());
    // Only the first colour was changed, so the first icon has to differ and the second has to
    // stay.
    EXPECT_FALSE(samePixels(changed.front(), before.front()));
    EXPECT_TRUE(samePixels(changed[1], before[1]));

    theSettings->resetGraphColours();
    // This holds because the first pictures were taken in the default colours, to which the reset
    // returns.
    EXPECT_TRUE(samePixels(imagesOf(theIconLibrary->getSequence("logGraph")).front(), before.front()));
    EXPECT_TRUE(theIconLibrary->getSequence("aNameThatIsNoIcon").empty());
}
} // namespace
