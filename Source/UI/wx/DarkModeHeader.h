// A row of column titles in the theme's colours, whose borders the user can drag.
#pragma once

#include <functional>
#include <vector>
#include <wx/window.h>

class wxListCtrl;

class eDarkModeHeader : public wxWindow
{
public:
    struct Column
    {
        wxString title;
        int width = 0;
        wxAlignment alignment = wxALIGN_LEFT;
    };

    static constexpr int cellPadding = 6;

    // With a list (one without a header of its own) it takes the list's columns and keeps their widths in step.
    explicit eDarkModeHeader(wxWindow* parent, wxListCtrl* list = nullptr);

    const std::vector<Column>& columns() const { return m_columns; }
    void addColumn(const Column& column);
    void setColumnTitle(int index, const wxString& title);
    void setColumnWidth(int index, int width);
    int totalWidth() const;

    // How far the columns are scrolled to the left.
    void setOffset(int pixels);

    // Called whenever a width has changed.
    std::function<void(int index, int width)> onResized;

    bool AcceptsFocus() const override { return false; }

private:
    int columnLeft(int index) const;
    int borderAt(int x) const;
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    std::vector<Column> m_columns;
    int m_offset = 0;
    int m_dragged = -1;
};

// One line of text in a cell, shortened with an ellipsis when it does not fit.
void drawCellText(wxDC& dc, const wxString& text, wxRect cell, wxAlignment alignment);
