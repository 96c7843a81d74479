#include "Platform/ShapedText.h"

#include <wx/dc.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <cairo.h>
#include <pango/pangocairo.h>

namespace
{
constexpr size_t maxFonts = 8;
constexpr size_t maxTextsAFont = 4096; // More than any window shows at a time: each is a kilobyte or two.

// A text laid out, and its glyphs as the layout's renderer would hand them to cairo, where all are of one font:
// drawing those costs less than walking the layout again at each paint.
struct eLaidOutText
{
    PangoLayout* layout = nullptr;
    cairo_scaled_font_t* font = nullptr; // Owned by the layout's font; null where the glyphs are not kept.
    std::vector<cairo_glyph_t> glyphs;   // From the layout's top left corner.
    guint serial = 0; // The layout's, when the glyphs were taken: a change of the context lays it out anew.
};

struct eFontTexts
{
    PangoFontDescription* font = nullptr;
    std::unordered_map<std::string, eLaidOutText> layouts; // By the text in UTF-8.
};

// A context of the kind that the toolkit makes for each text it draws, kept for each kind of surface: the context
// takes the surface's font options, and a change of them would lay every text out again.
struct eSurfaceTexts
{
    PangoContext* context = nullptr;
    // What the context was last brought up to date with: Pango takes each update for a change.
    cairo_font_options_t* surfaceOptions = nullptr;
    cairo_font_options_t* options = nullptr;
    cairo_matrix_t matrix{};
    std::vector<eFontTexts> fonts;
};

// Kept to the very end: the layouts and font options belong to the toolkit's libraries, which must not be asked to
// free them while the program's statics go.
std::map<cairo_surface_type_t, eSurfaceTexts>& surfaces = *new std::map<cairo_surface_type_t, eSurfaceTexts>;

void release(eFontTexts& texts)
{
    for (auto& entry : texts.layouts)
        g_object_unref(entry.second.layout);
    texts.layouts.clear();
}

eFontTexts& textsIn(eSurfaceTexts& surface, const PangoFontDescription* font)
{
    for (eFontTexts& texts : surface.fonts)
        if (pango_font_description_equal(texts.font, font))
            return texts;
    if (surface.fonts.size() >= maxFonts)
    {
        release(surface.fonts.front());
        pango_font_description_free(surface.fonts.front().font);
        surface.fonts.erase(surface.fonts.begin());
    }
    return surface.fonts.emplace_back(eFontTexts{pango_font_description_copy(font), {}});
}
} // namespace

namespace
{
struct eShapedText
{
    cairo_t* context = nullptr;
    const eLaidOutText* text = nullptr;
};

// The glyphs of a layout of one line in one font, placed as its renderer places them; none where it is not so.
void keepGlyphs(eLaidOutText& text)
{
    text.font = nullptr;
    text.glyphs.clear();
    text.serial = pango_layout_get_serial(text.layout);
    PangoLayoutIter* iter = pango_layout_get_iter(text.layout);
    bool plain = pango_layout_get_line_count(text.layout) == 1;
    const int baseline = pango_layout_iter_get_baseline(iter);
    PangoRectangle line;
    pango_layout_iter_get_line_extents(iter, nullptr, &line);
    int x = line.x;
    for (GSList* runs = pango_layout_iter_get_line_readonly(iter)->runs; runs && plain; runs = runs->next)
    {
        const auto* run = static_cast<const PangoGlyphItem*>(runs->data);
        cairo_scaled_font_t* font = run->item->analysis.font
                                        ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font))
                                        : nullptr;
        plain = font && (!text.font || text.font == font) && !run->item->analysis.extra_attrs;
        text.font = font;
        for (int i = 0; plain && i < run->glyphs->num_glyphs; ++i)
        {
            const PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
            plain = (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0 && glyph.glyph != PANGO_GLYPH_EMPTY;
            text.glyphs.push_back({glyph.glyph, static_cast<double>(x + glyph.geometry.x_offset) / PANGO_SCALE,
                                   static_cast<double>(baseline + glyph.geometry.y_offset) / PANGO_SCALE});
            x += glyph.geometry.width;
        }
    }
    pango_layout_iter_free(iter);
    if (!plain)
    {
        text.font = nullptr;
        text.glyphs.clear();
    }
}

// The kept layout of the text in the DC's font, made if it is new; nothing where the DC or the font does not allow it.
std::optional<eShapedText> shapedText(wxDC& dc, const wxString& text)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    auto* context = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    const wxFont& font = dc.GetFont();
    if (!context || !font.IsOk() || font.GetUnderlined() || font.GetStrikethrough() || text.empty() ||
        dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT || dc.GetLogicalFunction() != wxCOPY)
        return std::nullopt;
    const wxNativeFontInfo* info = font.GetNativeFontInfo();
    if (!info || !info->description)
        return std::nullopt;
    // Rotated or skewed, the context changes with each text, and each would be laid out again.
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    if (matrix.xy != 0 || matrix.yx != 0)
        return std::nullopt;

    cairo_surface_t* target = cairo_get_target(context);
    eSurfaceTexts& surface = surfaces[cairo_surface_get_type(target)];
    if (!surface.context)
    {
        surface.context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        surface.surfaceOptions = cairo_font_options_create();
        surface.options = cairo_font_options_create();
    }
    // A change of the font options or of the scale lays the texts out again when they are next shown.
    cairo_font_options_t* surfaceOptions = cairo_font_options_create();
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(target, surfaceOptions);
    cairo_get_font_options(context, options);
    if (!cairo_font_options_equal(surfaceOptions, surface.surfaceOptions) ||
        !cairo_font_options_equal(options, surface.options) || matrix.xx != surface.matrix.xx ||
        matrix.yy != surface.matrix.yy)
    {
        pango_cairo_update_context(context, surface.context);
        std::swap(surfaceOptions, surface.surfaceOptions);
        std::swap(options, surface.options);
        surface.matrix = matrix;
    }
    cairo_font_options_destroy(surfaceOptions);
    cairo_font_options_destroy(options);

    eFontTexts& texts = textsIn(surface, info->description);
    if (texts.layouts.size() >= maxTextsAFont)
        release(texts);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    eLaidOutText& laidOut = texts.layouts[std::string{utf8.data(), utf8.length()}];
    if (!laidOut.layout)
    {
        laidOut.layout = pango_layout_new(surface.context);
        pango_layout_set_font_description(laidOut.layout, texts.font);
        pango_layout_set_text(laidOut.layout, utf8.data(), static_cast<int>(utf8.length()));
        keepGlyphs(laidOut);
    }
    else if (pango_layout_get_serial(laidOut.layout) != laidOut.serial)
        keepGlyphs(laidOut);
    return eShapedText{context, &laidOut};
}
} // namespace

bool drawShapedText(wxDC& dc, const wxString& text, const wxPoint& at)
{
    const std::optional<eShapedText> shaped = shapedText(dc, text);
    if (!shaped)
        return false;
    const wxColour colour = dc.GetTextForeground();
    cairo_set_source_rgba(shaped->context, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    const eLaidOutText& laidOut = *shaped->text;
    if (laidOut.font && !laidOut.glyphs.empty())
    {
        thread_local std::vector<cairo_glyph_t> placed;
        placed.assign(laidOut.glyphs.begin(), laidOut.glyphs.end());
        for (cairo_glyph_t& glyph : placed)
        {
            glyph.x += at.x;
            glyph.y += at.y;
        }
        cairo_set_scaled_font(shaped->context, laidOut.font);
        cairo_show_glyphs(shaped->context, placed.data(), static_cast<int>(placed.size()));
        return true;
    }
    cairo_move_to(shaped->context, at.x, at.y);
    pango_cairo_show_layout(shaped->context, laidOut.layout);
    cairo_new_path(shaped->context);
    return true;
}

std::optional<wxSize> shapedTextSize(wxDC& dc, const wxString& text)
{
    const std::optional<eShapedText> shaped = shapedText(dc, text);
    if (!shaped)
        return std::nullopt;
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(shaped->text->layout, &width, &height);
    return wxSize{width, height};
}
