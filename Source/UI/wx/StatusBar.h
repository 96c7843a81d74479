// A row of fields, each with its own colours and tooltip. An ordinary window: put it in a sizer.
#pragma once

#include <optional>
#include <vector>
#include <wx/window.h>

struct eStatusBarField
{
    int width = 0; // At 96 dots per inch; a field grows when its text needs more.
    wxString prefix;
    wxString tooltip;
    wxAlignment alignment = wxALIGN_LEFT;
    bool visible = true;
    wxString text;
    wxColour textColour; // Without them, the theme's.
    wxColour background;

    bool operator==(const eStatusBarField&) const = default;
};

class eStatusBar : public wxWindow
{
public:
    explicit eStatusBar(wxWindow* parent);

    // Fields are numbered in the order of adding.
    void addField(const eStatusBarField& field);

    // The whole state, to save and restore.
    const eStatusBarField& field(int index) const { return m_fields.at(index); }
    void setField(int index, const eStatusBarField& field);

    void setFieldText(int index, const wxString& text);
    void setFieldTextColours(int index, const wxString& text, const wxColour& textColour, const wxColour& background);

    bool AcceptsFocus() const override { return false; }

    // Where a field is drawn; empty for a hidden one.
    wxRect fieldRect(int index) const { return layOutFields().at(index); }

    // What it painted last, and where.
    unsigned paintCount() const { return m_paintCount; }
    wxRect lastPaintedBox() const { return m_lastPaintedBox; }

private:
    std::vector<wxRect> layOutFields() const;
    int textWidth(const eStatusBarField& field) const;
    int widthWith(const eStatusBarField& field, const wxFont& font) const;
    // On a window narrower than the fields' texts, the font shrinks until they fit, down to a readable size.
    void fitFont();
    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);

    std::vector<eStatusBarField> m_fields;
    std::vector<int> m_textWidths; // The widest that each has been, so that changing values do not shake the row.
    std::vector<std::optional<int>> m_designedWidths; // Of each field's text in the designed font, without padding.
    bool m_placed = false;                            // By its parent, which gives it its width.
    bool m_fitted = false;
    wxFont m_designedFont;
    unsigned m_paintCount = 0;
    wxRect m_lastPaintedBox;
};
