/*
 * Fills a scrolled window with one panel by a sizer, so that the panel's needs set how far it
 * scrolls.
 */
#include "UI/wx/ScrolledBody.h"

#include <wx/sizer.h>

eScrolledBody::eScrolledBody(wxWindow* parent, wxWindowID id)
    : wxScrolledWindow{parent, id, wxDefaultPosition, wxDefaultSize, wxVSCROLL}, m_content{new wxPanel{
                                                                                     this, wxID_ANY, wxDefaultPosition,
                                                                                     wxDefaultSize, wxTAB_TRAVERSAL}}
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    sizer->Add(m_content, wxSizerFlags(1).Expand());
    SetSizer(sizer);
}

bool eScrolledBody::Layout()
{
    const bool done = wxScrolledWindow::Layout();
    // Comes second: the panel must have its new size before it places its controls.
    m_content->Layout();
    return done;
}
