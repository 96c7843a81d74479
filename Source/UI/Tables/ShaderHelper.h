// The shader programs in Resources/Shaders. One that is missing or broken leaves the fixed-function pipeline in force,
// so the views still draw.
#pragma once

class wxString;

class eShaderHelper
{
public:
    // With the context current.
    void initialize();

    // The vertex colour, shaded by the slope; and the direction of the surface as a colour.
    void useHeightProgram() const { use(m_heightProgram); }
    void useNormalProgram() const { use(m_normalProgram); }
    void useNoProgram() const { use(0); }
    bool hasPrograms() const { return m_heightProgram != 0 && m_normalProgram != 0; }

private:
    static unsigned loadProgram(const wxString& pathPrefix);
    void use(unsigned program) const;

    bool m_supported = false;
    unsigned m_heightProgram = 0;
    unsigned m_normalProgram = 0;
};
