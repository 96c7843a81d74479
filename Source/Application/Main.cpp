// vellix: the client, the one program that shows tables in 3D and so links OpenGL.
#include "Application/MyApp.h"
#include "UI/Tables/Views3D.h"

#include <optional>

class eClientApp final : public MyApp
{
public:
    bool OnInit() override
    {
        m_views3D.emplace();
        return MyApp::OnInit();
    }

    // The views and their context end after the windows that showed them.
    int OnExit() override
    {
        const int code = MyApp::OnExit();
        m_views3D.reset();
        return code;
    }

private:
    std::optional<e3DViewObjects> m_views3D;
};

wxIMPLEMENT_APP(eClientApp);
