/*
 * Returns SVG artwork as a bitmap, from a file of raw pixels when a valid one exists, else by
 * drawing it and writing that file. The artwork itself is read at each call, since its length and
 * CRC-32 form the key that the file must carry. readPicture and writePicture share one layout and
 * must change together. A file that fails a check counts as missing, so the picture is drawn again
 * and the file overwritten.
 */
#include "UI/wx/CachedPicture.h"

#include "Common/Bytes.h"
#include "Common/Files.h"

#include <wx/bmpbndl.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <zlib.h>

namespace
{
// The file: this mark, the artwork's length and CRC-32, the width and height, the CRC-32 of the pixels, then the
// pixels: red, green and blue of each in rows from the top, then the alpha of each. Numbers are big-endian u32.
constexpr uint8_t fileMark[8] = {'V', 'X', 'P', 'I', 'C', 'T', '0', '1'};
// 8 bytes of mark and five numbers make 28. A picture of 100 by 50 pixels thus takes 28 + 5000 * 4
// = 20028 bytes.
constexpr size_t headerSize = sizeof(fileMark) + 5 * 4;
// No artwork of ours is drawn larger than a screen.
constexpr int largestSide = 16384;

uint32_t crcOf(eByteSpan bytes)
{
    // The inner call returns zlib's starting value. The cast to uInt loses nothing for pixels:
    // 16384 * 16384 * 4 is 2^30 bytes.
    return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

struct eArtworkKey
{
    uint32_t length;
    uint32_t crc;
};

eArtworkKey keyOf(eByteSpan artwork)
{
    return {static_cast<uint32_t>(artwork.size()), crcOf(artwork)};
}

std::optional<wxImage> readPicture(const wxString& path, const eArtworkKey& key, wxSize pixels)
{
    const size_t count = static_cast<size_t>(pixels.x) * static_cast<size_t>(pixels.y);
    const std::optional<eBytes> file = tryReadFile(path, headerSize + count * 4);
    if (!file)
        return std::nullopt;
    eByteReader in{*file};
    const eByteSpan mark = in.bytes(sizeof(fileMark));
    const uint32_t length = in.u32();
    const uint32_t artworkCrc = in.u32();
    const uint32_t width = in.u32();
    const uint32_t height = in.u32();
    const uint32_t pixelsCrc = in.u32();
    const eByteSpan colours = in.bytes(count * 3);
    const eByteSpan alpha = in.bytes(count);
    // The reader's state is tested first: subspan needs a file of at least headerSize bytes, and a
    // file that is too short or too long ends here. The CRC over all the pixels comes last, as the
    // costliest test.
    if (in.overran() || !in.atEnd() || !std::ranges::equal(mark, fileMark) || length != key.length ||
        artworkCrc != key.crc || width != static_cast<uint32_t>(pixels.x) ||
        height != static_cast<uint32_t>(pixels.y) || pixelsCrc != crcOf(eByteSpan{*file}.subspan(headerSize)))
        return std::nullopt;

    // The image takes buffers from malloc, and frees them.
    auto* rgb = static_cast<unsigned char*>(malloc(count * 3));
    auto* a = static_cast<unsigned char*>(malloc(count));
    if (!rgb || !a)
    {
        // Either buffer may be the one that failed; free accepts null.
        free(rgb);
        free(a);
        return std::nullopt;
    }
    // Copied because colours and alpha only view the file's bytes, which go when this function
    // returns.
    std::ranges::copy(colours, rgb);
    std::ranges::copy(alpha, a);
    return wxImage{pixels, rgb, a};
}

void writePicture(const wxString& path, const eArtworkKey& key, const wxImage& image)
{
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    eBytes pixels(image.GetData(), image.GetData() + count * 3);
    // The file has an alpha plane in either case. An image without one gets count bytes of full
    // opacity appended, from count * 3 to count * 4.
    if (image.HasAlpha())
        pixels.insert(pixels.end(), image.GetAlpha(), image.GetAlpha() + count);
    else
        pixels.resize(count * 4, wxIMAGE_ALPHA_OPAQUE);

    eBytes file;
    eByteWriter out{file};
    out.bytes(fileMark).u32(key.length).u32(key.crc);
    out.u32(static_cast<uint32_t>(image.GetWidth())).u32(static_cast<uint32_t>(image.GetHeight()));
    out.u32(crcOf(pixels)).bytes(pixels);
    // A failure is ignored, since the drawn picture is already at hand. A file cut short is
    // refused by readPicture next time.
    if (createFolders(wxFileName{path}.GetPath()))
        (void)tryWriteFile(path, file);
}

wxBitmap atScale(wxBitmap bitmap, double scale)
{
    // Tells wxWidgets that the pixels are denser than the layout's units: 600 pixels at a scale of
    // 1.5 stand for 400. A bitmap that is not ok passes through unchanged.
    if (bitmap.IsOk())
        bitmap.SetScaleFactor(scale);
    return bitmap;
}
}

wxString cachedPicturePath(const wxString& artworkPath, wxSize pixels, const wxString& cacheFolder)
{
    // For splash.svg at 600 by 450 the name is splash-600x450.picture, so each size has its own
    // file. Artworks of the same name in different folders share one, and the key keeps one from
    // being shown as the other.
    return joinPath(cacheFolder,
                    wxString::Format("%s-%dx%d.picture", wxFileName{artworkPath}.GetName(), pixels.x, pixels.y));
}

wxBitmap cachedPicture(const wxString& artworkPath, wxSize size, double scale, const wxString& cacheFolder)
{
    const wxSize pixels = size * scale;
    // Checked before anything is read or allocated; it also bounds the products of width and
    // height in the functions above.
    if (pixels.x <= 0 || pixels.y <= 0 || pixels.x > largestSide || pixels.y > largestSide)
        return wxBitmap{};
    const std::optional<eBytes> artwork = tryReadFile(artworkPath, largestTextFile);
    if (!artwork)
        return wxBitmap{};
    const eArtworkKey key = keyOf(*artwork);
    const wxString path = cachedPicturePath(artworkPath, pixels, cacheFolder);
    if (const std::optional<wxImage> image = readPicture(path, key, pixels))
        return atScale(wxBitmap{*image}, scale);

    const wxBitmap drawn = wxBitmapBundle::FromSVG(artwork->data(), artwork->size(), size).GetBitmap(pixels);
    if (drawn.IsOk())
        writePicture(path, key, drawn.ConvertToImage());
    return atScale(drawn, scale);
}
