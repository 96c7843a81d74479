/*
 * Loads two shader programs, each from a vertex and a fragment file, and switches between them.
 * Failures go to the trace and leave a program number of 0, which OpenGL takes as no program.
 * initialize has to run before the first use, because use does nothing until OpenGL 2 or later has
 * been found. The define must precede GL/gl.h, since it makes that header declare the shader
 * functions.
 */
#define GL_GLEXT_PROTOTYPES
#include "UI/Tables/ShaderHelper.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Trace.h"

#include <GL/gl.h>

namespace
{
constexpr GLsizei maxLogLength = 1024;

void warn(const char* text)
{
    debugTrace("WARNING: eShaderHelper: %s\n", text);
}

// Shaders and programs are asked alike, through different functions.
bool succeeded(GLuint object, GLenum status, decltype(glGetShaderiv) getStatus, decltype(glGetShaderInfoLog) getLog,
               const char* heading, const char* warning)
{
    GLint result = GL_FALSE;
    getStatus(object, status, &result);
    if (result == GL_TRUE)
        return true;

    GLchar log[maxLogLength] = {};
    getLog(object, maxLogLength, nullptr, log);
    debugTrace("%s%s\n", heading, log);
    warn(warning);
    return false;
}

// A missing file or a failed compile does not end the work here: the shader is attached anyway,
// and the link that follows decides whether the program is kept.
void attachShader(GLuint program, GLenum kind, const wxString& path, const char* heading, const char* warning)
{
    // This runs while a window is being painted, where no message box may be shown.
    std::optional<eBytes> source = tryReadFile(path);
    if (!source)
        debugTrace("File '%ls' could not be opened.\n", path);
    const std::string text = source ? std::string{source->begin(), source->end()} : std::string{};
    const GLchar* lines = text.c_str();

    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &lines, nullptr);
    glCompileShader(shader);
    succeeded(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, heading, warning);
    glAttachShader(program, shader);
    // Only marks the shader, which lives on while it is attached and goes with the program.
    glDeleteShader(shader);
}
} // namespace

void eShaderHelper::initialize()
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The text starts with the version number, so "3.1 Mesa" gives 3. It is null without a current
    // context.
    m_supported = version && std::atoi(version) >= 2;
    if (!m_supported)
        return warn("Failed to get GL function address.");

    m_heightProgram = loadProgram(joinPath(resourcePath("Shaders"), "height_"));
    m_normalProgram = loadProgram(joinPath(resourcePath("Shaders"), "normal_"));
}

unsigned eShaderHelper::loadProgram(const wxString& pathPrefix)
{
    const GLuint program = glCreateProgram();
    attachShader(program, GL_VERTEX_SHADER, pathPrefix + "v.glsl", "Vertex Shader compilation errors:\n",
                 "Vertex Shader compilation failed.");
    attachShader(program, GL_FRAGMENT_SHADER, pathPrefix + "f.glsl", "Fragment Shader compilation errors:\n",
                 "Fragment Shader compilation failed.");
    glLinkProgram(program);
    if (succeeded(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "Linking errors:\n",
                  "Shader lining failed."))
        return program;
    glDeleteProgram(program);
    return 0;
}

void eShaderHelper::use(unsigned program) const
{
    if (m_supported)
        glUseProgram(program);
}
