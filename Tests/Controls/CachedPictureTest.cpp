// The splash's picture drawn from its cache is the picture that its artwork draws, and a cache that is stale, damaged
// or cannot be kept costs only the drawing.
#include "UI/wx/CachedPicture.h"
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Platform/Folders.h"
#include "Support/Windows/WindowTest.h"

#include <wx/bmpbndl.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <sys/stat.h>

namespace
{
using CachedPicture = eWindowTest;

// The size is part of the cache file's name: the "empty" case below spells out
// splash-600x340.picture and has to change with it.
const wxSize splashSize{600, 340};

// Another picture of the same name: the artwork changed since the cache was written.
constexpr std::string_view otherArtwork = R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="340">)"
                                          R"(<rect width="600" height="340" fill="#204080"/>)"
                                          R"(<circle cx="300" cy="170" r="120" fill="#e0a020" opacity="0.5"/></svg>)";

// Draws without any cache, in pixels of the scaled size: 600 by 340 at scale 2 gives 1200 by 680.
wxImage drawnFromArtwork(const wxString& path, wxSize size, double scale)
{
    return wxBitmapBundle::FromSVGFile(path, size).GetBitmap(size * scale).ConvertToImage();
}

// Where they differ, and how: empty when every pixel and its alpha are the same.
std::string differences(const wxImage& shown, const wxImage& expected)
{
    if (!shown.IsOk() || !expected.IsOk())
        return "no picture";
    // Size and alpha are settled first, because the loop indexes both pictures by the count of the
    // first.
    if (shown.GetSize() != expected.GetSize())
        return "sizes differ";
    if (shown.HasAlpha() != expected.HasAlpha())
        return "one has alpha";
    const size_t count = static_cast<size_t>(shown.GetWidth()) * static_cast<size_t>(shown.GetHeight());
    // Colours lie as three bytes a pixel and alpha in an array of its own with one byte a pixel,
    // hence i * 3 and i. GetAlpha() has nothing to index in a picture without alpha, so HasAlpha()
    // is asked before it.
    for (size_t i = 0; i < count; ++i)
        if (!std::equal(shown.GetData() + i * 3, shown.GetData() + i * 3 + 3, expected.GetData() + i * 3) ||
            (shown.HasAlpha() && shown.GetAlpha()[i] != expected.GetAlpha()[i]))
            return "pixel " + std::to_string(i % shown.GetWidth()) + "," + std::to_string(i / shown.GetWidth());
    return {};
}

// A file replaced whole gets a new number.
ino_t fileNumber(const wxString& path)
{
    struct stat status
    {
    };
    // 0 stands for a file that cannot be found, so one that vanished also differs from the number
    // noted earlier.
    return ::stat(path.utf8_str(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(CachedPicture, TheCachedPictureIsThePictureTheArtworkDraws)
{
    const wxString artwork = resourcePath("splash.svg");
    const wxString cache = tempPath("cache");
    for (const double scale : {1.0, 2.0})
    {
        const wxImage expected = drawnFromArtwork(artwork, splashSize, scale);
        // The path is made from the size in pixels, so each scale is looked up under its own size.
        const wxString kept = cachedPicturePath(artwork, splashSize * scale, cache);
        EXPECT_EQ(differences(cachedPicture(artwork, splashSize, scale, cache).ConvertToImage(), expected), "")
            << "drawn, at " << scale;
        ASSERT_TRUE(wxFileExists(kept)) << scale;
        // Read back, the file is not written again: what it holds is what is shown.
        const ino_t written = fileNumber(kept);
        const wxImage read = cachedPicture(artwork, splashSize, scale, cache).ConvertToImage();
        EXPECT_EQ(differences(read, expected), "") << "read back, at " << scale;
        EXPECT_EQ(fileNumber(kept), written) << scale;
    }
}

TEST_F(CachedPicture, AStaleOrDamagedCacheIsDrawnAgainFromTheArtwork)
{
    const wxString cache = tempPath("cache");
    // A copy in the test's own folder, because the first damage overwrites the artwork.
    const wxString artwork = writeFile("art/splash.svg", std::string{readFile(resourcePath("splash.svg"))});
    const wxString kept = cachedPicturePath(artwork, splashSize, cache);
    // The damages build on each other: after the first, the artwork stays the other picture for
    // all that follow, and each later one starts from the cache file that the round before has
    // mended.
    const auto damages = std::vector<std::pair<const char*, std::function<void()>>>{
        {"artwork changed", [&] { writeFile("art/splash.svg", otherArtwork); }},
        {"pixel flipped",
         [&] {
             eBytes bytes = *tryReadFile(kept);
             // Flipping one bit leaves the length as it was, so only a look at the content can
             // tell that the file is damaged.
             bytes[bytes.size() / 2] ^= 0x40;
             ASSERT_TRUE(tryWriteFile(kept, bytes));
         }},
        {"cut short",
         [&] {
             eBytes bytes = *tryReadFile(kept);
             bytes.resize(bytes.size() - 100);
             ASSERT_TRUE(tryWriteFile(kept, bytes));
         }},
        {"empty", [&] { writeFile("cache/splash-600x340.picture", ""); }},
        {"removed", [&] { wxRemoveFile(kept); }},
    };
    // Writes the cache file that the damages work on.
    ASSERT_TRUE(cachedPicture(artwork, splashSize, 1, cache).IsOk());
    for (const auto& [damage, apply] : damages)
    {
        apply();
        // Drawn after the damage, since the artwork itself may just have changed.
        const wxImage expected = drawnFromArtwork(artwork, splashSize, 1);
        EXPECT_EQ(differences(cachedPicture(artwork, splashSize, 1, cache).ConvertToImage(), expected), "") << damage;
        // Mended: it is read from the file next time, the same.
        EXPECT_EQ(differences(cachedPicture(artwork, splashSize, 1, cache).ConvertToImage(), expected), "") << damage;
        // The pixels alone take 600 * 340 * 4 = 816000 bytes, so a larger file was written again
        // whole. A missing file counts as empty and fails.
        EXPECT_GT(tryReadFile(kept).value_or(eBytes{}).size(), 600u * 340u * 4u) << damage;
    }
}

TEST_F(CachedPicture, ACacheFolderThatCannotBeMadeOnlyCostsTheDrawing)
{
    const wxString artwork = resourcePath("splash.svg");
    // A file where the folder would be.
    const wxString blocked = writeFile("blocked", "a file");
    const wxImage expected = drawnFromArtwork(artwork, splashSize, 1);
    // No folder can be made beneath a plain file, so nothing can be kept, yet the picture has to
    // come out the same.
    EXPECT_EQ(differences(cachedPicture(artwork, splashSize, 1, blocked + "/cache").ConvertToImage(), expected), "");
    EXPECT_EQ(differences(cachedPicture(artwork, splashSize, 1, tempPath("not/yet/made")).ConvertToImage(), expected),
              "");
    // Several missing levels of folders are made on the way to the file.
    EXPECT_TRUE(wxFileExists(cachedPicturePath(artwork, splashSize, tempPath("not/yet/made"))));
    // Asked before the missing artwork is tried, so it speaks for the cache folders alone: neither
    // may bring up a message.
    EXPECT_TRUE(prompter.takeMessages().empty());
    EXPECT_FALSE(cachedPicture(tempPath("missing.svg"), splashSize, 1, tempPath("cache")).IsOk());
}

TEST_F(CachedPicture, TheCacheLiesUnderTheHomeThatReplacesTheUsersFolders)
{
    // The slash keeps out a neighbour whose name only begins alike, as /tmp/home2 does with
    // /tmp/home.
    EXPECT_TRUE(getCacheFolder().StartsWith(home.path() + "/")) << getCacheFolder();
}
}
