// A DC that draws into a picture of the same kind as a shown window's own, which nobody sees. What a window's first
// paint needs (its fonts, the layouts and pictures of its texts) is made and kept by the text libraries for each kind
// of picture: drawn here first, while a window is still hidden, it is ready when the window comes up.
#pragma once

#include <wx/gdicmn.h>

#include <memory>

class wxDC;
class wxWindow;

class eHiddenDrawing
{
public:
    // The window must be shown on the screen.
    eHiddenDrawing(wxWindow& shown, wxSize size);
    ~eHiddenDrawing();
    eHiddenDrawing(const eHiddenDrawing&) = delete;
    eHiddenDrawing& operator=(const eHiddenDrawing&) = delete;

    // Null where the window's kind of picture cannot be had.
    wxDC* dc() const { return m_dc.get(); }

private:
    std::unique_ptr<wxDC> m_dc;
};
