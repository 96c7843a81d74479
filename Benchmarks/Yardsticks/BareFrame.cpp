// The least that a program of this toolkit can be: one empty, maximised frame. It says when that is painted.

#include <wx/app.h>
#include <wx/frame.h>

#include <cstdio>

class eBareApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame{nullptr, wxID_ANY, "Bare frame"};
        frame->Bind(wxEVT_PAINT, [frame](wxPaintEvent& event) {
            event.Skip();
            frame->CallAfter([] { std::fputs("painted\n", stderr); });
        });
        frame->Maximize();
        return frame->Show();
    }
};

wxIMPLEMENT_APP(eBareApp);
