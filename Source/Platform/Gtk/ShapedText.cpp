#include "Platform/ShapedText.h"

#include <wx/dc.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <algorithm>
#include <map>
#include <memory>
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
unsigned textsLaidOut = 0;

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

// A context of the kind that the toolkit makes for each text it draws, kept for each kind of surface and font options:
// a context takes them from the surface and the cairo context drawn on, and bringing it up to date with others lays
// every text in it out again. Surfaces of one kind are drawn on with different options (a window's paint and a
// picture in memory, or a DC that turns font metrics' hinting off and one that leaves it on), so that a single
// context would flip between them and shape each text anew at each paint.
struct eSurfaceTexts
{
    cairo_surface_type_t type{};
    cairo_font_options_t* surfaceOptions = nullptr;
    cairo_font_options_t* options = nullptr;
    double xScale = 0;
    double yScale = 0;
    PangoContext* context = nullptr;
    std::vector<eFontTexts> fonts;
};

constexpr size_t maxSurfaceKinds = 4; // Each with its fonts and their texts.

// Kept to the very end: the layouts and font options belong to the toolkit's libraries, which must not be asked to
// free them while the program's statics go. The one used last comes first.
std::vector<std::unique_ptr<eSurfaceTexts>>& surfaces = *new std::vector<std::unique_ptr<eSurfaceTexts>>;

void release(eFontTexts& texts)
{
    for (auto& entry : texts.layouts)
        g_object_unref(entry.second.layout);
    texts.layouts.clear();
}

void release(eSurfaceTexts& surface)
{
    for (eFontTexts& texts : surface.fonts)
    {
        release(texts);
        pango_font_description_free(texts.font);
    }
    g_object_unref(surface.context);
    cairo_font_options_destroy(surface.surfaceOptions);
    cairo_font_options_destroy(surface.options);
}

// The context for the surface and options that the cairo context draws with, made if they are new.
eSurfaceTexts& surfaceFor(cairo_t* context, const cairo_matrix_t& matrix)
{
    cairo_surface_t* target = cairo_get_target(context);
    cairo_font_options_t* surfaceOptions = cairo_font_options_create();
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(target, surfaceOptions);
    cairo_get_font_options(context, options);
    const auto same = [&](const std::unique_ptr<eSurfaceTexts>& kind) {
        return kind->type == cairo_surface_get_type(target) && kind->xScale == matrix.xx && kind->yScale == matrix.yy &&
               cairo_font_options_equal(kind->surfaceOptions, surfaceOptions) &&
               cairo_font_options_equal(kind->options, options);
    };
    const auto found = std::ranges::find_if(surfaces, same);
    if (found != surfaces.end())
    {
        cairo_font_options_destroy(surfaceOptions);
        cairo_font_options_destroy(options);
        std::rotate(surfaces.begin(), found, found + 1);
        return *surfaces.front();
    }
    if (surfaces.size() >= maxSurfaceKinds)
    {
        release(*surfaces.back());
        surfaces.pop_back();
    }
    auto kind =
        std::make_unique<eSurfaceTexts>(cairo_surface_get_type(target), surfaceOptions, options, matrix.xx, matrix.yy,
                                        pango_font_map_create_context(pango_cairo_font_map_get_default()));
    pango_cairo_update_context(context, kind->context);
    surfaces.insert(surfaces.begin(), std::move(kind));
    return *surfaces.front();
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
    ++textsLaidOut;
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

    eSurfaceTexts& surface = surfaceFor(context, matrix);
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

namespace
{
void setSourceColour(cairo_t* context, const wxColour& colour)
{
    cairo_set_source_rgba(context, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
}

void showGlyphs(cairo_t* context, cairo_scaled_font_t* font, const std::vector<cairo_glyph_t>& glyphs)
{
    cairo_set_scaled_font(context, font);
    cairo_show_glyphs(context, glyphs.data(), static_cast<int>(glyphs.size()));
}

void appendPlaced(std::vector<cairo_glyph_t>& placed, const eLaidOutText& laidOut, const wxPoint& at)
{
    for (cairo_glyph_t glyph : laidOut.glyphs)
    {
        glyph.x += at.x;
        glyph.y += at.y;
        placed.push_back(glyph);
    }
}

void showLayout(cairo_t* context, const eLaidOutText& laidOut, const wxPoint& at)
{
    cairo_move_to(context, at.x, at.y);
    pango_cairo_show_layout(context, laidOut.layout);
    cairo_new_path(context);
}
} // namespace

bool drawShapedText(wxDC& dc, const wxString& text, const wxPoint& at)
{
    const std::optional<eShapedText> shaped = shapedText(dc, text);
    if (!shaped)
        return false;
    setSourceColour(shaped->context, dc.GetTextForeground());
    const eLaidOutText& laidOut = *shaped->text;
    if (laidOut.font && !laidOut.glyphs.empty())
    {
        thread_local std::vector<cairo_glyph_t> placed;
        placed.clear();
        appendPlaced(placed, laidOut, at);
        showGlyphs(shaped->context, laidOut.font, placed);
        return true;
    }
    showLayout(shaped->context, laidOut, at);
    return true;
}

// The glyphs kept hold a reference to their font: the layout that owns it may be forgotten before they are drawn.
struct eShapedTextRun::eKept
{
    cairo_t* context = nullptr;
    cairo_scaled_font_t* font = nullptr;
    wxColour colour;
    int line = 0;
    std::vector<cairo_glyph_t> glyphs;
};

eShapedTextRun::eShapedTextRun(wxDC& dc) : m_dc{dc}, m_kept{std::make_unique<eKept>()} {}

eShapedTextRun::~eShapedTextRun()
{
    flush();
}

bool eShapedTextRun::add(const wxString& text, const wxPoint& at)
{
    const std::optional<eShapedText> shaped = shapedText(m_dc, text);
    if (!shaped)
        return false;
    const eLaidOutText& laidOut = *shaped->text;
    const wxColour colour = m_dc.GetTextForeground();
    if (!laidOut.font || laidOut.glyphs.empty())
    {
        flush();
        setSourceColour(shaped->context, colour);
        showLayout(shaped->context, laidOut, at);
        return true;
    }
    eKept& kept = *m_kept;
    // The glyphs of one pass go through a mask as large as all of them together: a line of texts at a time.
    if (kept.font &&
        (kept.context != shaped->context || kept.font != laidOut.font || kept.colour != colour || kept.line != at.y))
        flush();
    if (!kept.font)
    {
        kept.context = shaped->context;
        kept.font = cairo_scaled_font_reference(laidOut.font);
        kept.colour = colour;
        kept.line = at.y;
    }
    appendPlaced(kept.glyphs, laidOut, at);
    return true;
}

void eShapedTextRun::flush()
{
    eKept& kept = *m_kept;
    if (!kept.font)
        return;
    setSourceColour(kept.context, kept.colour);
    showGlyphs(kept.context, kept.font, kept.glyphs);
    cairo_scaled_font_destroy(std::exchange(kept.font, nullptr));
    kept.glyphs.clear();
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

unsigned shapedTextsLaidOut()
{
    return textsLaidOut;
}
