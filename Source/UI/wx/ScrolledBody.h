// A vertically scrolling area whose controls lie on one panel inside it. When a window scrolls, GTK moves each of its
// own children, hidden ones too, and complains of every hidden one; the panel is never hidden, so the controls on it
// may be. Controls are made with content() as their parent, and the content's sizer is set on content().
#pragma once

#include <wx/panel.h>
#include <wx/scrolwin.h>

class eScrolledBody : public wxScrolledWindow
{
public:
    explicit eScrolledBody(wxWindow* parent, wxWindowID id = wxID_ANY);

    wxPanel* content() const { return m_content; }

    // Also lays out the content, whose size may not have changed when its items did.
    bool Layout() override;

private:
    wxPanel* m_content;
};
