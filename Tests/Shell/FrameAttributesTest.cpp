// A desktop frame's default look is read once, and read again when the theme changes under it.
#include "Platform/NativeLook.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Panes/ContainerWindow.h"
#include "UI/wx/Theme.h"

namespace
{
class eBareDesktopFrame : public eContainerWindow
{
public:
    eBareDesktopFrame() : eContainerWindow{"Desktop", {400, 300}} {}
};

class FrameAttributes : public eWindowTest
{
protected:
    ~FrameAttributes() override
    {
        isDarkTheme = true;
        useDarkNativeTheme(true);
        processEvents();
    }
};

TEST_F(FrameAttributes, FollowTheThemeAsTheToolkitWouldGiveThem)
{
    auto* frame = new eBareDesktopFrame;
    showAndActivate(frame);
    for (const bool dark : {true, false, true})
    {
        isDarkTheme = dark;
        useDarkNativeTheme(dark);
        processEvents();
        const wxVisualAttributes fresh = frame->wxFrame::GetDefaultAttributes();
        const wxVisualAttributes kept = frame->GetDefaultAttributes();
        EXPECT_EQ(kept.colBg, fresh.colBg) << (dark ? "dark" : "light");
        EXPECT_EQ(kept.colFg, fresh.colFg) << (dark ? "dark" : "light");
        EXPECT_EQ(kept.font, fresh.font);
        // What a paint of the frame starts with.
        EXPECT_EQ(frame->GetFont(), fresh.font);
    }
    frame->Destroy();
}
} // namespace
