/*
 * Makes one OpenGL context on first use and draws text, textures and lit scenes with it. A view
 * starts each painting with getGLContext, which makes the context current for its canvas and sets
 * the viewport; the projection, the model-view matrix and the drawing calls then act on that
 * current context. Text is rasterised by wxWidgets and either copied to the window as pixels, by
 * drawText3D, or kept as one texture per character, by drawGlyphText. Textures are cached by name
 * in the context, so the views share them.
 */
#define GL_GLEXT_PROTOTYPES
#include "UI/Tables/GLContext.h"

#include "Common/Bytes.h"
#include "Common/Numbers.h"
#include "Platform/OpenGLProbe.h"
#include "UI/Tables/GLContextSlot.h"
#include "UI/wx/Theme.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>

#include <array>

namespace
{
constexpr double halfShorterSide = 0.85;
constexpr int glyphPixels = 64;
constexpr float glyphAdvance = 0.14F;
constexpr float glyphSide = 0.3F;

// The text in one colour, with its coverage as the alpha: drawn white on black, whatever the theme, to measure it.
wxImage rasteriseText(const wxString& text, const wxFont& font, const wxColour& colour, wxSize size = wxDefaultSize)
{
    // A device context needs a bitmap before it can measure text. The real bitmap follows once the
    // extent is known.
    wxBitmap bitmap{1, 1};
    wxMemoryDC dc{bitmap};
    dc.SetFont(font);
    const wxSize extent = dc.GetTextExtent(text);
    // Fills in only the sides left at their default, so a caller's fixed size stays and the text
    // is centred in it.
    size.SetDefaults(extent);
    bitmap = wxBitmap{size, 24};
    dc.SelectObject(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetFont(font);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(text, wxRect{extent}.CentreIn(wxRect{size}).GetPosition());
    // The bitmap has to be released from the device context before it is converted.
    dc.SelectObject(wxNullBitmap);

    wxImage image = bitmap.ConvertToImage().ConvertToGreyscale();
    image.ConvertColourToAlpha(colour.Red(), colour.Green(), colour.Blue());
    return image;
}

// Bottom row first, as OpenGL counts.
eBytes imageToRgba(const wxImage& image)
{
    eBytes pixels;
    for (int y = image.GetHeight() - 1; y >= 0; --y)
        for (int i = y * image.GetWidth(); i < (y + 1) * image.GetWidth(); ++i)
        {
            // wxImage keeps colour and alpha in separate arrays, three bytes and one byte per
            // pixel, while OpenGL gets them interleaved.
            pixels.insert(pixels.end(), image.GetData() + 3 * i, image.GetData() + 3 * i + 3);
            pixels.push_back(image.HasAlpha() ? image.GetAlpha()[i] : wxALPHA_OPAQUE);
        }
    return pixels;
}

GLuint createTexture(const wxImage& image)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Has to be set before the upload, which is what builds the smaller levels. Without them the
    // minifying filter below would leave the texture incomplete, and it would not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.GetWidth(), image.GetHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 imageToRgba(image).data());
    return texture;
}
} // namespace

// Defined here, where eGLContext is a complete type, because the unique_ptr in the header must be
// able to delete it.
eGLContextSlot::eGLContextSlot() = default;
eGLContextSlot::~eGLContextSlot() = default;

wxGLAttributes eGLContextSlot::pixelFormat()
{
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(16).EndList();
    return attributes;
}

bool eGLContextSlot::isAvailable()
{
    const wxLogNull noComplaints;
    // Tests whether there is an answer yet, not what it is, so a negative one is remembered too
    // and the probe runs once.
    if (!m_available)
        m_available = canCreateOpenGLContext() && wxGLCanvas::IsDisplaySupported(pixelFormat());
    return *m_available;
}

eGLContext* eGLContextSlot::getGLContext(wxGLCanvas& canvas)
{
    if (!canvas.IsShownOnScreen())
        return nullptr;
    // A context that could not be created is kept as well: later calls fail at IsOK below and do
    // not try again.
    if (!m_context)
        m_context = std::make_unique<eGLContext>(canvas);
    if (!m_context->IsOK() || !m_context->SetCurrent(canvas))
        return nullptr;

    // Set on each call, because canvases of different sizes share the context. OpenGL counts in
    // physical pixels, hence the conversion.
    const wxSize pixels = canvas.ToPhys(canvas.GetClientSize());
    glViewport(0, 0, pixels.x, pixels.y);
    return m_context.get();
}

eGLContext::eGLContext(wxGLCanvas& canvas) : wxGLContext{&canvas}
{
    // The state below can only be set in a current context. getGLContext repeats both tests, so an
    // early return here is noticed there.
    if (!IsOK() || !SetCurrent(canvas))
        return;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Lets something drawn later at the same depth cover what is there, which the default
    // comparison would reject.
    glDepthFunc(GL_LEQUAL);
    m_shaders.initialize();
    CheckGLError();
}

void eGLContext::setProjection(int width, int height)
{
    // A window of 400 by 200 gets half sizes of 1.7 and 0.85, so a unit is equally long in both
    // directions. Sizes are held at 1 or more, as an empty window would divide by zero or give
    // glOrtho an empty range.
    const double unitsPerPixel = halfShorterSide / std::max(std::min(width, height), 1);
    const double halfWidth = std::max(width, 1) * unitsPerPixel;
    const double halfHeight = std::max(height, 1) * unitsPerPixel;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, 1, 100);
}

void eGLContext::setModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Puts the origin at distance 2, between the clipping planes at 1 and 100. What lies more than
    // 1 unit from the origin towards the viewer is cut off.
    glTranslatef(0, 0, -2);
}

void eGLContext::clear(const wxColour& colour)
{
    glClearColor(colour.Red() / 255.0F, colour.Green() / 255.0F, colour.Blue() / 255.0F, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void eGLContext::setLighting(bool on)
{
    for (const GLenum feature : {GL_LIGHTING, GL_LIGHT0, GL_COLOR_MATERIAL})
        (on ? glEnable : glDisable)(feature);
    if (!on)
        return;

    using eFloats = std::array<GLfloat, 4>;
    glLightfv(GL_LIGHT0, GL_AMBIENT, (isDarkTheme ? eFloats{0.2F, 0.2F, 0.2F} : eFloats{1, 0.9F, 0.9F}).data());
    glLightfv(GL_LIGHT0, GL_DIFFUSE, (isDarkTheme ? eFloats{0.3F, 0.3F, 0.3F} : eFloats{1, 0.7F, 0.7F}).data());
    // The light stays with the viewer, however the view is turned.
    glPushMatrix();
    // OpenGL transforms a light's position by the model-view matrix in force, so it is given under
    // the identity. The fourth component, 0, makes it a direction. The model-view matrix must be
    // the selected one when this runs.
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, eFloats{0.5F, 0.1F, 0.5F, 0}.data());
    glPopMatrix();
}

std::optional<wxPoint> eGLContext::projectPoint(const eVector3& position)
{
    // Lets OpenGL apply the current matrices and viewport. A point that is clipped leaves the
    // raster position invalid.
    glRasterPos3f(position.x, position.y, position.z);
    GLboolean isInView = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &isInView);
    if (!isInView)
        return std::nullopt;
    std::array<GLfloat, 4> raster{};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster.data());
    return wxPoint{roundTo(raster[0]), roundTo(raster[1])};
}

void eGLContext::drawText3D(const wxWindow& view, const eVector3& position, const wxString& text,
                            eTextAlignment alignment, const wxColour& colour, std::vector<wxRect>& drawn)
{
    glRasterPos3f(position.x, position.y, position.z);
    GLboolean isInView = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &isInView);
    if (!isInView || text.empty())
        return;

    const wxImage image =
        rasteriseText(text, view.GetFont().Scaled(static_cast<float>(view.GetContentScaleFactor())), colour);
    std::array<GLfloat, 4> raster{};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster.data());
    // The furthest position at which the whole image still fits. In a window 400 wide, an image 60
    // wide has room up to 340, so an x of 380 becomes 340. An image larger than the window starts
    // at 0, because the maximum is applied last.
    const wxSize room = view.ToPhys(view.GetClientSize()) - image.GetSize();
    const int x = roundTo(raster[0]) - (alignment == eTextAlignment::right ? image.GetWidth() : 0);
    wxRect place{{std::max(std::min(x, room.x), 0), std::max(std::min(roundTo(raster[1]), room.y), 0)},
                 image.GetSize()};
    // Above a text in the way, or below it where the window ends first, with a gap between them.
    const int gap = view.FromDIP(textGap);
    // The number of moves is limited, since two texts could otherwise push this one back and forth
    // for ever.
    for (size_t move = 0; move < 2 * drawn.size(); ++move)
    {
        // Inflating by one less than the gap lets a text that stands exactly the gap away pass.
        const auto inTheWay = std::ranges::find_if(
            drawn, [&](const wxRect& other) { return other.Intersects(wxRect{place}.Inflate(gap - 1)); });
        if (inTheWay == drawn.end())
            break;
        // These rectangles count y upwards, so GetBottom is the edge that is higher on the screen.
        // A text at y 10, 12 high, ends at 21, and with a gap of 3 the next goes to 25.
        const int above = inTheWay->GetBottom() + 1 + gap;
        const int below = inTheWay->y - place.height - gap;
        if (above <= room.y)
            place.y = above;
        else if (below >= 0)
            place.y = below;
        else
            break;
    }
    drawn.push_back(place);
    // Sets the raster position directly in window pixels, past the matrices, and so also makes it
    // valid.
    glWindowPos2i(place.x, place.y);

    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDrawPixels(image.GetWidth(), image.GetHeight(), GL_RGBA, GL_UNSIGNED_BYTE, imageToRgba(image).data());
    glPopAttrib();
}

GLuint eGLContext::getTexture(const wxString& name, const std::function<wxImage()>& createImage)
{
    // The new entry starts as 0 and stays so when the image fails, so the image is not asked for
    // again. drawTexturedQuad skips texture 0.
    const auto [entry, isNew] = m_textures.try_emplace(name);
    if (isNew)
        if (const wxImage image = createImage(); image.IsOk())
            entry->second = createTexture(image);
    return entry->second;
}

void eGLContext::drawTexturedQuad(GLuint texture, float left, float bottom, float right, float top)
{
    if (texture == 0)
        return;
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    // t is 0 at the bottom, which matches the row order of imageToRgba, so images stand upright.
    for (const auto& [s, t] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
    {
        glTexCoord2i(s, t);
        glVertex2f(s ? right : left, t ? top : bottom);
    }
    glEnd();
    glPopAttrib();
}

void eGLContext::drawGlyphText(const wxString& text, float x, float y, float size)
{
    const float half = glyphSide * size / 2;
    // Moves to the centre of the first character: three characters of size 1 start 0.14 * 2 / 2 =
    // 0.14 to the left, which puts the second on x.
    x -= glyphAdvance * size * static_cast<float>(text.length() - 1) / 2;
    for (const wxUniChar character : text)
    {
        const auto createGlyph = [&] {
            const wxFont font = wxFontInfo{wxSize{0, glyphPixels * 7 / 8}}.Bold();
            // White, so that the colour it is drawn in tints it.
            return rasteriseText(character, font, *wxWHITE, {glyphPixels, glyphPixels});
        };
        drawTexturedQuad(getTexture(character, createGlyph), x - half, y - half, x + half, y + half);
        x += glyphAdvance * size;
    }
}

void CheckGLError()
{
    // glGetError hands out one noted error at a time, so it is asked until none is left. The same
    // error twice running is taken as one that cannot be cleared, and ends what could be an
    // endless loop.
    for (GLenum last = GL_NO_ERROR, error; (error = glGetError()) != GL_NO_ERROR; last = error)
    {
        if (error == last)
        {
            wxLogError("OpenGL error state couldn't be reset.");
            return;
        }
        wxLogError("OpenGL error %d", error);
    }
}
