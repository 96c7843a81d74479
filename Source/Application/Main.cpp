#include "Common/Product.h"

#include <wx/app.h>
#include <wx/frame.h>

class MyApp : public wxApp
{
public:
    bool OnInit() override { return (new wxFrame(nullptr, wxID_ANY, theAppTitle))->Show(); }
};

wxIMPLEMENT_APP(MyApp);
