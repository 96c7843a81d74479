#include "Platform/GlyphText.h"

#include <wx/dc.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>

namespace
{
// The characters of a number as the displays write it, with its sign, point and grouping, and a percentage.
constexpr std::string_view picturedCharacters = "0123456789+-.,:% ";
constexpr size_t maxFonts = 64; // A resize tries many sizes of the display's fonts.
constexpr int margin = 1;       // Pixels round the ink that Pango reports, for a glyph that its hinting makes wider.
// The masks of whole texts that are kept, for a font and for all: a display shows a few dozen readings, and a reading
// that comes back is drawn from its mask without putting it together again.
constexpr size_t maxMasksAFont = 256;
constexpr size_t maxMasks = 1024;
size_t masksKept = 0;
unsigned masksPutTogether = 0;

struct eSurfaceDeleter
{
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using eSurface = std::unique_ptr<cairo_surface_t, eSurfaceDeleter>;

// An alpha mask: what the toolkit composites the text colour through, in the place where it goes.
struct eMask
{
    eSurface surface; // Empty for a character that leaves no ink, such as a space.
    wxPoint offset;   // Of the mask's top left from where the text is drawn.
    wxSize size;      // Of the surface, in pixels.
};

struct eGlyph
{
    eMask mask;
    int advance = 0; // In pixels.
    bool usable = false;
};

enum class ePair : int8_t
{
    unknown,
    same,
    different
};

// The pictures of one font as one kind of surface shows it.
struct eFontGlyphs
{
    PangoFontDescription* font = nullptr;
    PangoContext* context = nullptr;
    cairo_font_options_t* surfaceOptions = nullptr;
    cairo_font_options_t* options = nullptr;
    cairo_matrix_t matrix{};
    // In Pango units, of the digit zero: every character pictured must share them.
    int baseline = 0;
    int lineHeight = 0;
    int height = 0; // In pixels, as the toolkit measures a line.
    std::array<std::optional<eGlyph>, 128> glyphs;
    // Whether two characters side by side look as their two pictures do: kerning or a ligature would move or change
    // them.
    std::array<ePair, 128 * 128> pairs{};
    // The masks of the texts drawn, by their UTF-8, on the display server where the surface drawn on lies there, and
    // the device they were made for.
    std::unordered_map<std::string, eMask> masks;
    cairo_device_t* masksDevice = nullptr;
};

// Kept to the very end, as the toolkit's libraries must not be asked to free them while the program's statics go.
std::map<cairo_surface_type_t, std::vector<std::unique_ptr<eFontGlyphs>>>& kept =
    *new std::map<cairo_surface_type_t, std::vector<std::unique_ptr<eFontGlyphs>>>;

PangoLayout* layoutOf(const eFontGlyphs& glyphs, std::string_view text)
{
    PangoLayout* layout = pango_layout_new(glyphs.context);
    pango_layout_set_font_description(layout, glyphs.font);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    return layout;
}

// The layout's ink as an alpha mask, drawn where the layout's top left is at `origin` inside a mask of `size`.
eSurface render(PangoLayout* layout, wxPoint origin, wxSize size)
{
    eSurface surface{cairo_image_surface_create(CAIRO_FORMAT_A8, size.x, size.y)};
    cairo_t* context = cairo_create(surface.get());
    cairo_move_to(context, origin.x, origin.y);
    pango_cairo_show_layout(context, layout);
    cairo_destroy(context);
    cairo_surface_flush(surface.get());
    return surface;
}

eGlyph makeGlyph(const eFontGlyphs& glyphs, char character)
{
    eGlyph glyph;
    PangoLayout* layout = layoutOf(glyphs, {&character, 1});
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const bool placed =
        logical.x == 0 && logical.width % PANGO_SCALE == 0 && pango_layout_get_line_count(layout) == 1 &&
        pango_layout_get_unknown_glyphs_count(layout) == 0 && pango_layout_get_baseline(layout) == glyphs.baseline;
    if (placed)
    {
        glyph.advance = logical.width / PANGO_SCALE;
        glyph.usable = true;
        pango_extents_to_pixels(&ink, nullptr);
        if (ink.width > 0 && ink.height > 0)
        {
            glyph.mask.offset = {ink.x - margin, ink.y - margin};
            glyph.mask.size = {ink.width + 2 * margin, ink.height + 2 * margin};
            glyph.mask.surface = render(layout, -glyph.mask.offset, glyph.mask.size);
        }
    }
    g_object_unref(layout);
    return glyph;
}

const eGlyph& glyphOf(eFontGlyphs& glyphs, char character)
{
    std::optional<eGlyph>& glyph = glyphs.glyphs[static_cast<unsigned char>(character)];
    if (!glyph)
        glyph = makeGlyph(glyphs, character);
    return *glyph;
}

// Adds the coverage of a character's picture into a mask of the text, whose top left lies at `at` in it, as cairo's
// adding operator does: each byte the sum of the two, held at full coverage.
void addCoverage(unsigned char* sum, int sumStride, cairo_surface_t* picture, wxPoint at)
{
    const unsigned char* coverage = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    for (int row = 0; row < height; ++row)
    {
        const unsigned char* from = coverage + static_cast<ptrdiff_t>(row) * stride;
        unsigned char* to = sum + static_cast<ptrdiff_t>(row + at.y) * sumStride + at.x;
        for (int column = 0; column < width; ++column)
            to[column] = static_cast<unsigned char>(std::min(to[column] + from[column], 255));
    }
}

// The masks of the text's characters added into one, as the toolkit adds a text's glyphs before compositing them.
// Nothing where a character has no usable picture.
std::optional<eMask> assemble(eFontGlyphs& glyphs, std::string_view text)
{
    wxRect box;
    int x = 0;
    for (const char character : text)
    {
        const eGlyph& glyph = glyphOf(glyphs, character);
        if (!glyph.usable)
            return std::nullopt;
        if (glyph.mask.surface)
        {
            const wxRect ink{glyph.mask.offset + wxPoint{x, 0},
                             wxSize{cairo_image_surface_get_width(glyph.mask.surface.get()),
                                    cairo_image_surface_get_height(glyph.mask.surface.get())}};
            box = box.IsEmpty() ? ink : box.Union(ink);
        }
        x += glyph.advance;
    }
    eMask mask{nullptr, box.GetPosition(), box.GetSize()};
    if (box.IsEmpty())
        return mask;
    mask.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, box.width, box.height));
    cairo_surface_flush(mask.surface.get());
    unsigned char* const sum = cairo_image_surface_get_data(mask.surface.get());
    const int sumStride = cairo_image_surface_get_stride(mask.surface.get());
    x = 0;
    for (const char character : text)
    {
        const eGlyph& glyph = glyphOf(glyphs, character);
        if (cairo_surface_t* picture = glyph.mask.surface.get())
            addCoverage(sum, sumStride, picture, wxPoint{x, 0} + glyph.mask.offset - box.GetPosition());
        x += glyph.advance;
    }
    cairo_surface_mark_dirty(mask.surface.get());
    return mask;
}

bool sameMasks(cairo_surface_t* one, cairo_surface_t* other)
{
    const int width = cairo_image_surface_get_width(one), height = cairo_image_surface_get_height(one);
    const int stride = cairo_image_surface_get_stride(one);
    const unsigned char* a = cairo_image_surface_get_data(one);
    const unsigned char* b = cairo_image_surface_get_data(other);
    for (int row = 0; row < height; ++row)
        if (!std::equal(a + row * stride, a + row * stride + width, b + row * stride))
            return false;
    return true;
}

// Lays the text out as the toolkit would, and compares what it draws with its characters' pictures side by side.
bool drawnAlike(eFontGlyphs& glyphs, std::string_view text)
{
    const std::optional<eMask> assembled = assemble(glyphs, text);
    if (!assembled)
        return false;
    PangoLayout* layout = layoutOf(glyphs, text);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    pango_extents_to_pixels(&ink, nullptr);
    int advances = 0;
    for (const char character : text)
        advances += glyphOf(glyphs, character).advance;
    bool alike = logical.width == advances * PANGO_SCALE && pango_layout_get_baseline(layout) == glyphs.baseline;
    if (alike && assembled->surface)
    {
        const wxRect box{assembled->offset, wxSize{cairo_image_surface_get_width(assembled->surface.get()),
                                                   cairo_image_surface_get_height(assembled->surface.get())}};
        const eSurface drawn = render(layout, -assembled->offset, box.GetSize());
        alike = (ink.width <= 0 || box.Contains(wxRect{ink.x, ink.y, ink.width, ink.height})) &&
                sameMasks(drawn.get(), assembled->surface.get());
    }
    else if (alike)
        alike = ink.width <= 0 || ink.height <= 0;
    g_object_unref(layout);
    return alike;
}

ePair& pairOf(eFontGlyphs& glyphs, char first, char second)
{
    return glyphs.pairs[static_cast<unsigned char>(first) * 128 + static_cast<unsigned char>(second)];
}

bool pairsDrawnAlike(eFontGlyphs& glyphs, std::string_view text)
{
    bool unknown = false;
    for (size_t i = 1; i < text.size(); ++i)
    {
        const ePair pair = pairOf(glyphs, text[i - 1], text[i]);
        if (pair == ePair::different)
            return false;
        unknown = unknown || pair == ePair::unknown;
    }
    if (!unknown)
        return true;

    // A text that looks as its pictures do vouches for all of its pairs at once: the first readings of a font are
    // laid out once each, instead of once for each pair of their characters.
    const bool whole = drawnAlike(glyphs, text);
    bool alike = true;
    for (size_t i = 1; i < text.size(); ++i)
    {
        ePair& pair = pairOf(glyphs, text[i - 1], text[i]);
        if (pair == ePair::unknown)
            pair = whole || drawnAlike(glyphs, text.substr(i - 1, 2)) ? ePair::same : ePair::different;
        alike = alike && pair == ePair::same;
    }
    return alike;
}

void forgetMasks(eFontGlyphs& glyphs)
{
    masksKept -= glyphs.masks.size();
    glyphs.masks.clear();
}

void release(eFontGlyphs& glyphs)
{
    forgetMasks(glyphs);
    g_object_unref(glyphs.context);
    pango_font_description_free(glyphs.font);
    cairo_font_options_destroy(glyphs.surfaceOptions);
    cairo_font_options_destroy(glyphs.options);
}

void forget(eFontGlyphs& glyphs)
{
    for (std::optional<eGlyph>& glyph : glyphs.glyphs)
        glyph.reset();
    glyphs.pairs.fill(ePair::unknown);
    forgetMasks(glyphs);
}

// The pictures of the font on the context's kind of surface, made again when the surface's font options or the
// context's scale have changed since.
eFontGlyphs& glyphsFor(cairo_t* context, const PangoFontDescription* font)
{
    std::vector<std::unique_ptr<eFontGlyphs>>& fonts = kept[cairo_surface_get_type(cairo_get_target(context))];
    eFontGlyphs* found = nullptr;
    for (const std::unique_ptr<eFontGlyphs>& each : fonts)
        if (pango_font_description_equal(each->font, font))
            found = each.get();
    if (!found)
    {
        if (fonts.size() >= maxFonts)
        {
            release(*fonts.front());
            fonts.erase(fonts.begin());
        }
        auto glyphs = std::make_unique<eFontGlyphs>();
        glyphs->font = pango_font_description_copy(font);
        glyphs->context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        glyphs->surfaceOptions = cairo_font_options_create();
        glyphs->options = cairo_font_options_create();
        found = fonts.emplace_back(std::move(glyphs)).get();
        pango_cairo_update_context(context, found->context);
        cairo_surface_get_font_options(cairo_get_target(context), found->surfaceOptions);
        cairo_get_font_options(context, found->options);
        cairo_get_matrix(context, &found->matrix);
        found->baseline = 0;
    }

    cairo_font_options_t* surfaceOptions = cairo_font_options_create();
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(context), surfaceOptions);
    cairo_get_font_options(context, options);
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    if (!cairo_font_options_equal(surfaceOptions, found->surfaceOptions) ||
        !cairo_font_options_equal(options, found->options) || matrix.xx != found->matrix.xx ||
        matrix.yy != found->matrix.yy)
    {
        pango_cairo_update_context(context, found->context);
        std::swap(surfaceOptions, found->surfaceOptions);
        std::swap(options, found->options);
        found->matrix = matrix;
        found->baseline = 0;
    }
    cairo_font_options_destroy(surfaceOptions);
    cairo_font_options_destroy(options);
    if (found->baseline == 0)
    {
        forget(*found);
        PangoLayout* layout = layoutOf(*found, "0");
        found->baseline = pango_layout_get_baseline(layout);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        found->lineHeight = logical.height;
        found->height = (logical.height + PANGO_SCALE / 2) / PANGO_SCALE;
        g_object_unref(layout);
    }
    return *found;
}
} // namespace

bool isGlyphText(const wxString& text)
{
    for (const wxUniChar character : text)
        if (!character.IsAscii() || picturedCharacters.find(static_cast<char>(character)) == std::string_view::npos)
            return false;
    return !text.empty();
}

namespace
{
// The pictures that draw the text in the DC's font, where they can stand for the toolkit's drawing.
eFontGlyphs* usableGlyphs(wxDC& dc, const wxString& text, std::string& utf8, bool drawing)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    auto* context = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    const wxFont& font = dc.GetFont();
    if (!context || !font.IsOk() || font.GetUnderlined() || font.GetStrikethrough() || !isGlyphText(text) ||
        (drawing && (dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT || dc.GetLogicalFunction() != wxCOPY)))
        return nullptr;
    const wxNativeFontInfo* info = font.GetNativeFontInfo();
    if (!info || !info->description)
        return nullptr;
    // The pictures are whole pixels: only a drawing that is neither scaled nor turned, and moved by whole pixels,
    // puts them where the toolkit's glyphs would go.
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0 ||
        matrix.x0 != static_cast<int>(matrix.x0) || matrix.y0 != static_cast<int>(matrix.y0))
        return nullptr;
    // A picture in shades of grey stands for a glyph only where the text is drawn in shades of grey.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_t* drawn = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(context), options);
    cairo_get_font_options(context, drawn);
    cairo_font_options_merge(options, drawn);
    cairo_font_options_destroy(drawn);
    const bool subpixel = cairo_font_options_get_antialias(options) == CAIRO_ANTIALIAS_SUBPIXEL;
    cairo_font_options_destroy(options);
    if (subpixel)
        return nullptr;

    eFontGlyphs& glyphs = glyphsFor(context, info->description);
    utf8 = text.ToStdString();
    return pairsDrawnAlike(glyphs, utf8) ? &glyphs : nullptr;
}
} // namespace

namespace
{
// The mask as the surface drawn on takes it: on the display server, a mask of the program's memory is copied there
// for each text drawn with it, and a kept one once. Nothing where a copy might not draw the same.
eSurface onTheServer(cairo_surface_t* target, cairo_surface_t* mask)
{
    double scaleX = 0, scaleY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_XLIB || scaleX != 1 || scaleY != 1)
        return nullptr;
    eSurface copy{cairo_surface_create_similar(target, CAIRO_CONTENT_ALPHA, cairo_image_surface_get_width(mask),
                                               cairo_image_surface_get_height(mask))};
    if (cairo_surface_status(copy.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(copy.get()) != CAIRO_SURFACE_TYPE_XLIB)
        return nullptr;
    cairo_t* context = cairo_create(copy.get());
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(context, mask, 0, 0);
    cairo_paint(context);
    const bool copied = cairo_status(context) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(context);
    cairo_surface_flush(copy.get());
    return copied ? std::move(copy) : nullptr;
}

// The kept mask of the text, put together if it is new. Nothing where a character has no usable picture.
const eMask* maskOf(eFontGlyphs& glyphs, cairo_surface_t* target, const std::string& text)
{
    if (cairo_device_t* device = cairo_surface_get_device(target); device != glyphs.masksDevice)
    {
        forgetMasks(glyphs);
        glyphs.masksDevice = device;
    }
    if (const auto found = glyphs.masks.find(text); found != glyphs.masks.end())
        return &found->second;
    std::optional<eMask> mask = assemble(glyphs, text);
    if (!mask)
        return nullptr;
    ++masksPutTogether;
    if (mask->surface)
    {
        if (eSurface copy = onTheServer(target, mask->surface.get()))
            mask->surface = std::move(copy);
    }
    if (glyphs.masks.size() >= maxMasksAFont)
        forgetMasks(glyphs);
    if (masksKept >= maxMasks)
        for (auto& [type, fonts] : kept)
            for (const std::unique_ptr<eFontGlyphs>& font : fonts)
                forgetMasks(*font);
    ++masksKept;
    return &glyphs.masks.emplace(text, std::move(*mask)).first->second;
}
} // namespace

unsigned glyphTextsPutTogether()
{
    return masksPutTogether;
}

bool drawGlyphText(wxDC& dc, const wxString& text, const wxPoint& at)
{
    return drawGlyphText(dc, text, at, wxRect{});
}

bool drawGlyphText(wxDC& dc, const wxString& text, const wxPoint& at, const wxRect& clip)
{
    std::string utf8;
    eFontGlyphs* glyphs = usableGlyphs(dc, text, utf8, true);
    if (!glyphs)
        return false;
    auto* context = static_cast<cairo_t*>(dc.GetGraphicsContext()->GetNativeContext());
    const eMask* mask = maskOf(*glyphs, cairo_get_target(context), utf8);
    if (!mask)
        return false;
    if (!mask->surface)
        return true;
    const wxColour colour = dc.GetTextForeground();
    cairo_set_source_rgba(context, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    const wxPoint place = at + mask->offset;
    // The clipping changes the drawing only where the ink reaches beyond it.
    const wxRect ink{place, mask->size};
    const bool clipped = !clip.IsEmpty() && !clip.Contains(ink);
    if (clipped)
    {
        cairo_save(context);
        cairo_rectangle(context, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(context);
    }
    cairo_mask_surface(context, mask->surface.get(), place.x, place.y);
    if (clipped)
        cairo_restore(context);
    return true;
}

std::optional<wxSize> glyphTextSize(wxDC& dc, const wxString& text)
{
    std::string utf8;
    eFontGlyphs* glyphs = usableGlyphs(dc, text, utf8, false);
    if (!glyphs)
        return std::nullopt;
    int width = 0;
    for (const char character : utf8)
    {
        const eGlyph& glyph = glyphOf(*glyphs, character);
        if (!glyph.usable)
            return std::nullopt;
        width += glyph.advance;
    }
    return wxSize{width, glyphs->height};
}
