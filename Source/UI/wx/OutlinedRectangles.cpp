#include "UI/wx/OutlinedRectangles.h"

#include "Platform/DisplaySurface.h"

#include <wx/dc.h>
#include <wx/graphics.h>

eOutlinedRectangles::eOutlinedRectangles(wxDC& dc, eOutlineCorners corners) : m_dc(dc), m_corners(corners)
{
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (!context || dc.GetLogicalFunction() != wxCOPY ||
        (corners == eOutlineCorners::asThePen && !drawsOnDisplayServer(dc)))
        return;
    // Whether the context offsets such a pen by half a pixel, which depends on the scale too. The pen only asks: it
    // draws nothing.
    const wxPen pen = dc.GetPen();
    dc.SetPen(*wxBLACK_PEN);
    const bool offset = context->ShouldOffset();
    dc.SetPen(pen);
    if (offset)
    {
        m_context = context;
        context->SetPen(wxNullGraphicsPen);
        if (m_direct.emplace(dc); !m_direct->fills())
            m_direct.reset();
    }
}

eOutlinedRectangles::~eOutlinedRectangles()
{
    m_direct.reset();
    if (!m_context)
        return;
    m_context->SetPen(m_dc.GetPen());
    m_context->SetBrush(m_dc.GetBrush());
}

void eOutlinedRectangles::draw(const wxRect& rect, eRgb outline, eRgb inside)
{
    // With the offset, the pen covers the rectangle's outermost pixels and the brush what they enclose, but a
    // rectangle of one pixel has no outline to stroke, only a corner.
    if (m_direct && rect.width > 1 && rect.height > 1)
    {
        // Each pixel once: the outline's four sides, and what they enclose.
        const wxRect enclosed = wxRect{rect}.Deflate(1);
        fill({rect.x, rect.y, rect.width, 1}, outline);
        fill({rect.x, rect.GetBottom(), rect.width, 1}, outline);
        fill({rect.x, enclosed.y, 1, enclosed.height}, outline);
        fill({rect.GetRight(), enclosed.y, 1, enclosed.height}, outline);
        fill(enclosed, inside);
    }
    else if (m_context && rect.width > 1 && rect.height > 1)
    {
        fill(rect, outline);
        fill(wxRect{rect}.Deflate(1), inside);
    }
    else if (!rect.IsEmpty())
    {
        if (m_direct)
            m_direct->pause();
        const wxPen pen = m_dc.GetPen();
        const wxBrush brush = m_dc.GetBrush();
        wxPen outlinePen{wxColour(outline)};
        if (m_corners == eOutlineCorners::square)
            outlinePen.SetJoin(wxJOIN_MITER);
        m_dc.SetPen(outlinePen);
        m_dc.SetBrush(wxColour(inside));
        m_dc.DrawRectangle(rect);
        m_dc.SetPen(pen);
        m_dc.SetBrush(brush);
        if (m_context)
        {
            m_context->SetPen(wxNullGraphicsPen);
            m_brush.reset();
        }
        if (m_direct)
            m_direct->resume();
    }
}

void eOutlinedRectangles::fill(const wxRect& rect, eRgb colour)
{
    if (rect.IsEmpty())
        return;
    if (m_direct)
        return m_direct->fill(rect, uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue);
    if (colour != m_brush)
    {
        m_context->SetBrush(wxBrush{wxColour(colour)});
        m_brush = colour;
    }
    m_context->DrawRectangle(rect.x, rect.y, rect.width, rect.height);
}
