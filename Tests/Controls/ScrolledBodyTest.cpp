#include "UI/wx/ScrolledBody.h"
#include "Support/Windows/WindowTest.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

TEST(ScrolledBody, ScrollsPastHiddenControlsWithoutToolkitComplaints)
{
    startToolkit();
    auto* frame = new wxFrame{nullptr, wxID_ANY, "Scrolled", wxDefaultPosition, {300, 200}};
    auto* body = new eScrolledBody{frame};
    body->SetScrollRate(0, 10);
    auto* rows = new wxBoxSizer{wxVERTICAL};
    std::vector<wxStaticText*> texts;
    for (int row = 0; row < 40; ++row)
    {
        texts.push_back(new wxStaticText{body->content(), wxID_ANY, wxString::Format("Row %d", row)});
        rows->Add(texts.back());
    }
    body->content()->SetSizer(rows);
    // Every other row hidden, as a dialog hides what does not apply.
    for (size_t row = 1; row < texts.size(); row += 2)
        rows->Show(texts[row], false);
    auto* frameSizer = new wxBoxSizer{wxVERTICAL};
    // Room for the scroll bar's slider from the start: GTK complains of a bar shorter than it.
    body->SetMinSize({200, 120});
    frameSizer->Add(body, wxSizerFlags(1).Expand());
    frame->SetSizerAndFit(frameSizer);
    body->FitInside();
    showAndActivate(frame);

    const int before = texts[20]->GetScreenPosition().y;
    for (int step = 1; step <= 10; ++step)
    {
        body->Scroll(0, step * 3);
        processEvents();
    }
    EXPECT_LT(texts[20]->GetScreenPosition().y, before);
    EXPECT_FALSE(texts[21]->IsShown());
    frame->Destroy();
    processEvents();
}
