// The OpenGL context with what its views have in common: camera, light, textures and text. Its textures and programs
// end with it.
#pragma once

#include <optional>

#include "UI/Tables/ShaderHelper.h"

#include <wx/glcanvas.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

struct eVector3
{
    eVector3 operator+(const eVector3& other) const { return {x + other.x, y + other.y, z + other.z}; }
    eVector3 operator-(const eVector3& other) const { return *this + other * -1; }
    eVector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }

    // Of length 1; straight down for the zero vector.
    eVector3 normalized() const
    {
        const float length = std::hypot(x, y, z);
        return length > 0 ? *this * (1 / length) : eVector3{0, -1, 0};
    }

    float x = 0;
    float y = 0;
    float z = 0;
};

inline void emitVertex(const eVector3& position)
{
    glVertex3f(position.x, position.y, position.z);
}

enum class eTextAlignment
{
    left,
    right
};

class eGLContext : public wxGLContext
{
public:
    explicit eGLContext(wxGLCanvas& canvas);

    // Orthographic; the shorter side of the window spans 1.7 units.
    static void setProjection(int width, int height);
    static void setModelView();
    static void clear(const wxColour& colour);
    static void setLighting(bool on);
    const eShaderHelper& shaders() const { return m_shaders; }

    // Upright and at its natural size, whatever the view, and moved as far as it takes to lie inside the window and,
    // where the window has room, clear of the texts already drawn. Where it went is added to those, in pixels from
    // the bottom left.
    static void drawText3D(const wxWindow& view, const eVector3& position, const wxString& text,
                           eTextAlignment alignment, const wxColour& colour, std::vector<wxRect>& drawn);
    // Between two texts, at 96 dots per inch.
    static constexpr int textGap = 3;
    // Where a point of the scene is on the window, in pixels from the bottom left; none when it is outside the view.
    static std::optional<wxPoint> projectPoint(const eVector3& position);

    // The texture of that name; the image is asked for only the first time.
    GLuint getTexture(const wxString& name, const std::function<wxImage()>& createImage);
    // Blended and tinted by the current colour.
    static void drawTexturedQuad(GLuint texture, float left, float bottom, float right, float top);
    // For numbers: digits, ".", "," and "-", centred on the point.
    void drawGlyphText(const wxString& text, float x, float y, float size);

private:
    eShaderHelper m_shaders;
    std::map<wxString, GLuint> m_textures;
};

// Logs the errors that OpenGL has noted.
void CheckGLError();
