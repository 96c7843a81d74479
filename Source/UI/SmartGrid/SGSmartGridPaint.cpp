// The painting of wxSGSmartGrid.

#include "UI/Panes/ContainerPane.h"
#include "UI/SmartGrid/SGEditors.h"
#include "UI/SmartGrid/SGSmartGrid.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/TextDrawing.h"
#include "UI/wx/Theme.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
struct eHighlight
{
    eRgb background;
    eRgb text;
};

// The current row's, by where the keyboard is.
eHighlight highlight(eDrawnColour background, eDrawnColour text)
{
    return {drawnColour(background), drawnColour(text)};
}
constexpr int topHeaderGrey = 51;
constexpr int greyPerDepth = 5;
constexpr int indentWidth = wxSGRowModel::indentWidth;
// Both paintSymbols and measureRowsInView add 2 to this for a row with an icon; if they differed,
// the measured names would not match the drawn ones.
constexpr int iconAdvance = 18;
constexpr int textMargin = 3;
constexpr int editorFrameWidth = 2;

// Each level is darker by 5: depth 0 gives 51 and depth 2 gives 41. The ordinary row's red is the
// lower limit, which also keeps the value from going negative before the cast, as 51 - 55 would at
// depth 11.
eRgb headerColour(int depth)
{
    const auto grey = static_cast<uint8_t>(
        std::max<int>(topHeaderGrey - greyPerDepth * depth, drawnColour(eDrawnColour::gridRow).red));
    return {grey, grey, grey};
}
}

// Made anew for each paint, it holds the colours, fonts and sizes that stay the same throughout.
// The text extents belong to the grid and outlive it.
class wxSGSmartGrid::ePainter
{
public:
    ePainter(wxSGSmartGrid& grid, wxDC& dc)
        : m_grid(grid), m_model(grid.m_model), m_dc(dc), m_width(grid.m_container->GetClientSize().x),
          m_font(grid.m_container->GetFont()), m_boldFont(m_font.Bold()),
          m_textOffset((m_model.rowHeight() - grid.GetCharHeight()) / 2), m_extents(grid.m_textExtents)
    {
        // With the focus outside the grid, the highlight keeps its unfocused default. Inside, the
        // filter box has its own pair of colours, and any other descendant, an editor's control
        // included, counts as the rows.
        if (grid.IsDescendant(FindFocus()))
            m_highlight = FindFocus() == grid.m_filterBox
                              ? highlight(eDrawnColour::gridFilterFocusRow, eDrawnColour::gridFilterFocusRowText)
                              : highlight(eDrawnColour::gridFocusedRow, eDrawnColour::gridFocusedRowText);
    }

    void paint()
    {
        m_dc.SetBackground(wxColour{drawnColour(eDrawnColour::gridBackground)});
        m_dc.Clear();
        const size_t end = m_model.getEndOfView();
        for (size_t index = m_model.firstRow(); index < end; ++index)
        {
            const wxRect cell = m_grid.getValueCell(index);
            // The whole height is tested, embedded view included, so a tall row is painted even if
            // only its lower part is exposed.
            if (m_grid.m_container->IsExposed(0, cell.y, m_width, m_model.getHeight(index)))
                paintRow(index, cell);
        }
        // A connector reaches up into the row before it, so it has to wait until every background
        // is filled.
        for (size_t index = m_model.firstRow(); index < end; ++index)
            paintConnector(index);
        // The frame lies partly on the neighbouring rows, so it comes last.
        if (m_grid.m_editor)
            paintEditorFrame();
    }

private:
    void fill(const wxRect& rect, eRgb colour)
    {
        // Without this the rectangle would get an outline in the pen left by an expander or a
        // connector.
        m_dc.SetPen(*wxTRANSPARENT_PEN);
        m_dc.SetBrush(wxColour{colour});
        m_dc.DrawRectangle(rect);
    }

    // Setting a font costs a font of the toolkit's: it is set only when it changes.
    void useFont(bool bold)
    {
        // An empty m_fontIsBold equals neither value, so the first call for a paint always sets
        // the font.
        if (m_fontIsBold == bold)
            return;
        m_fontIsBold = bold;
        m_dc.SetFont(bold ? m_boldFont : m_font);
        m_extents.prepare(m_dc);
    }

    // Draws the text, shortened if need be, on the line of `box`, and returns its width.
    int drawText(const wxString& text, const wxRect& box, eRgb colour, bool rightAligned = false)
    {
        // The width can be zero or less when a deeply indented label starts beyond its value's
        // cell.
        if (text.empty() || box.width <= 0)
            return 0;
        wxString shown = text;
        int width = m_extents.of(m_dc, shown).x;
        // The shortened text is measured again because right alignment needs its real width: in a
        // box at 100 that is 80 wide, a text of 50 starts at 130.
        if (width > box.width)
        {
            shown = m_extents.shortened(m_dc, text, box.width, wxELLIPSIZE_FLAGS_NONE);
            width = m_extents.of(m_dc, shown).x;
        }
        m_dc.SetTextForeground(colour);
        drawTextUnmeasured(m_dc, shown, {rightAligned ? box.x + box.width - width : box.x, box.y + m_textOffset});
        return width;
    }

    // Later steps draw over earlier ones: the row's background, the symbols, the value's cell, the
    // separator, the texts, and finally the embedded view.
    void paintRow(size_t index, const wxRect& cell)
    {
        const wxSGRow& row = m_model.rows()[index];
        wxSGProperty& property = *row.property;
        const bool isCurrent = index == m_model.currentRow();
        const wxSGEditor* editor = isCurrent ? m_grid.m_editor.get() : nullptr;
        // A row being edited loses its highlight; paintEditorFrame marks it instead.
        const bool isHighlighted = isCurrent && !editor;
        const bool isHeader = property.isExpandable() && !property.hasEmbeddedView();

        const wxRect line{0, cell.y, m_width, cell.height};
        const eRgb lineColour =
            isHeader && !property.hasValue() ? headerColour(row.depth) : drawnColour(eDrawnColour::gridRow);
        fill({0, cell.y, m_width, m_model.getHeight(index)}, isHighlighted ? m_highlight.background : lineColour);
        // No channel colour reads well on every highlight, so the value keeps its dark cell, and with it its colour.
        const eRgb textColour = isHighlighted ? m_highlight.text : property.getTextColour();
        // headerValueCell measures the label with the font set here, so this has to come first.
        // measureRowsInView uses the same condition for bold.
        useFont(isHeader && row.depth == 0);
        const int textX = paintSymbols(row, line);
        // During an edit the cell stays in its column, because getEditorRect places the editor by
        // getValueCell and knows nothing of the narrowed cell.
        const wxRect valueCell = isHeader && !editor ? headerValueCell(property, cell, textX) : cell;
        // On a highlighted row, one pixel of the highlight stays visible above and below the cell.
        if (property.hasValue())
            fill(isHighlighted ? valueCell.Deflate(0, 1) : valueCell,
                 drawnColour(editor ? eDrawnColour::gridBackground : eDrawnColour::gridValueCell));
        fill({0, cell.y + m_model.getHeight(index) - 1, m_width, 1}, drawnColour(eDrawnColour::gridSeparator));

        // Without a value, the label may run to the right edge of the window.
        const int labelEnd = (property.hasValue() ? valueCell.x : m_width) - textMargin;
        const wxRect labelBox{textX, cell.y, labelEnd - textX, cell.height};
        // When paintHint returns true it has already dealt with the label's place, and drawing the
        // label again would overlap the hint.
        if (!editor || !paintHint(*editor, property.label, labelBox, textColour))
            drawText(property.label, labelBox, textColour);

        useFont(false);
        // The text goes by the column's cell, not by the narrowed one. Both end at the same right
        // edge, and headerValueCell leaves room for the whole text, so it still falls inside the
        // filled part.
        if (property.hasValue())
            paintValue(property, cell, !editor || editor->keepsValueVisible(), textColour);
        if (row.embedded)
        {
            const wxRect area{textX, line.GetBottom() + 1, m_width - textX, m_model.getHeight(index) - line.height};
            fill(area, drawnColour(eDrawnColour::gridRow)); // Its texts would be lost on the highlight.
            // Keeps whatever the property draws within its own area, off the neighbouring rows.
            wxDCClipper clipper{m_dc, area};
            property.drawEmbedded(m_dc, area, editor != nullptr);
            m_fontIsBold.reset(); // The table has set its own.
        }
    }

    // A group's name is shown whole where its value leaves room for it: the value's cell then begins after the name,
    // as far as the value's own text allows. With the label's font set.
    wxRect headerValueCell(wxSGProperty& property, const wxRect& cell, int textX)
    {
        if (!property.hasValue())
            return cell;
        const int labelEnd = textX + m_extents.of(m_dc, property.label).x + textMargin;
        if (labelEnd <= cell.x)
            return cell;
        // Brought up to date before it is measured, or the room left would be that of the previous
        // value.
        property.updateText();
        const bool labelBold = m_fontIsBold.value_or(false);
        useFont(false);
        const int valueWidth = m_extents.of(m_dc, property.getValueText()).x;
        // paintRow draws the label next and relies on its font still being set.
        useFont(labelBold);
        // For a cell from 200 to 299 and a value 40 wide, the cell may begin at 300 - 40 - 6 = 254
        // at the latest. A name ending at 230 moves it to 230; one ending at 280 moves it only to
        // 254, and the name is shortened.
        const int left = std::min(labelEnd, cell.GetRight() + 1 - valueWidth - 2 * textMargin);
        if (left <= cell.x)
            return cell;
        return {left, cell.y, cell.GetRight() + 1 - left, cell.height};
    }

    // The expander and the icon. Returns where the label starts.
    int paintSymbols(const wxSGRow& row, const wxRect& line)
    {
        const wxSGProperty& property = *row.property;
        // The same column that onRowsButtonDown tests for a click on the expander.
        const int x = row.depth * indentWidth;
        if (property.isExpandable())
        {
            constexpr int corners = 3;
            // The points are offsets from the column's left edge and the middle of the line.
            // Collapsed is a hollow triangle pointing right, expanded a filled one with its square
            // corner at the lower right.
            const wxPoint collapsed[corners] = {{4, -5}, {9, 0}, {4, 5}};
            const wxPoint expanded[corners] = {{9, -3}, {9, 3}, {3, 3}};
            const bool isExpanded = m_model.isExpanded(property);
            m_dc.SetPen(wxColour{drawnColour(eDrawnColour::gridExpander)});
            m_dc.SetBrush(isExpanded ? wxBrush{drawnColour(eDrawnColour::gridExpander)} : *wxTRANSPARENT_BRUSH);
            m_dc.DrawPolygon(corners, isExpanded ? expanded : collapsed, x, line.y + line.height / 2);
        }
        const int iconX = wxSGRowModel::getLabelLeft(row);
        if (property.icon.empty())
            return iconX;
        const wxBitmap icon = theIconLibrary->getBitmap(property.icon);
        m_dc.DrawBitmap(icon, iconX, line.y + (line.height - icon.GetLogicalHeight()) / 2, true);
        return iconX + iconAdvance + 2;
    }

    // The editor's range beside the row's name, each whole. Where both do not fit, the name stays and the range is
    // in the editor's tool tip; a refused entry shows the range in place of the name. Says whether it drew the name.
    bool paintHint(const wxSGEditor& editor, const wxString& label, const wxRect& labelBox, eRgb labelColour)
    {
        const wxString hint = editor.getHint();
        if (hint.empty())
            return false;
        const eRgb colour =
            drawnColour(editor.hasRefusedEntry() ? eDrawnColour::gridRefusal : eDrawnColour::gridDimText);
        const int labelWidth = m_extents.of(m_dc, label).x;
        const int hintWidth = m_extents.of(m_dc, hint).x;
        // With a name of 80 and a hint of 60, the box must be at least 80 + 6 + 60 = 146 wide.
        if (labelWidth + 2 * textMargin + hintWidth <= labelBox.width)
        {
            drawText(label, labelBox, labelColour);
            drawText(hint, {labelBox.x, labelBox.y, labelBox.width - textMargin, labelBox.height}, colour, true);
            return true;
        }
        // The caller then draws the name as usual.
        if (!editor.hasRefusedEntry())
            return false;
        drawText(hint, {labelBox.x, labelBox.y, labelBox.width - textMargin, labelBox.height}, colour, true);
        return true;
    }

    // The units are drawn even when an editor hides the value. updateText comes first so that the
    // current value is shown.
    void paintValue(wxSGProperty& property, const wxRect& cell, bool withValue, eRgb unitsColour)
    {
        property.updateText();
        if (withValue)
            drawText(property.getValueText(), cell.Deflate(textMargin, 0), property.getTextColour(), true);
        const int unitsX = cell.GetRight() + 1 + textMargin;
        drawText(property.units, {unitsX, cell.y, m_width - unitsX, cell.height}, unitsColour);
    }

    // The line that ties a row to the setting that switches it on.
    void paintConnector(size_t index)
    {
        const std::optional<size_t> owner = m_model.rows()[index].ownerRow;
        if (!owner)
            return;
        // The middle of the indent column one level deeper than the owner.
        const int x = (m_model.rows()[*owner].depth + 1) * indentWidth + indentWidth / 2;
        const int top = m_model.getRowTop(index);
        const int middle = top + m_model.rowHeight() / 2;
        // The first row below the owner starts its line at its own top. Later rows start at the
        // middle of the previous row's first line, so the pieces join: after a row at 100 that is
        // 60 high, with lines of 20, the middle is 170 and the line starts at 110.
        const int from = *owner + 1 == index ? top : middle - m_model.getHeight(index - 1);
        m_dc.SetPen(wxColour{drawnColour(eDrawnColour::gridConnector)});
        m_dc.DrawLine(x, from, x, middle);
        m_dc.DrawLine(x, middle, x + textMargin, middle);
    }

    // The upper and lower bars lie just outside the row, and the side bars cover its outermost
    // pixels.
    void paintEditorFrame()
    {
        const int top = m_model.getRowTop(m_model.currentRow());
        const int height = m_model.getHeight(m_model.currentRow());
        fill({0, top - editorFrameWidth, m_width, editorFrameWidth}, drawnColour(eDrawnColour::gridEditorFrame));
        fill({0, top + height, m_width, editorFrameWidth}, drawnColour(eDrawnColour::gridEditorFrame));
        fill({0, top, editorFrameWidth, height}, drawnColour(eDrawnColour::gridEditorFrame));
        fill({m_width - editorFrameWidth, top, editorFrameWidth, height}, drawnColour(eDrawnColour::gridEditorFrame));
    }

    wxSGSmartGrid& m_grid;
    const wxSGRowModel& m_model;
    wxDC& m_dc;
    const int m_width;
    // Members are initialised in the order of their declaration: the bold font is made from this
    // one, so it must stay above it.
    const wxFont m_font;
    const wxFont m_boldFont;
    // Centres a line of text in the row's first line: a row height of 22 and a character height of
    // 16 give 3.
    const int m_textOffset;
    eTextExtents& m_extents;
    std::optional<bool> m_fontIsBold; // Of the font last set, if it is one of ours.
    eHighlight m_highlight = highlight(eDrawnColour::gridUnfocusedRow, eDrawnColour::gridUnfocusedRowText);
};

void wxSGSmartGrid::onPaint(wxPaintEvent&)
{
    // A wider value than before moves the columns, and with them what lies outside this paint's region.
    if (measureRowsInView())
        m_container->Refresh();
    wxAutoBufferedPaintDC dc{m_container};
    ePainter{*this, dc}.paint();
}

// The needs are merged by maximum, so they never shrink here. Once the rows in view have been
// taken in, measuring them again returns false, and the repaint that onPaint asks for does not
// lead to an endless series.
bool wxSGSmartGrid::measureRowsInView()
{
    const eColumnNeeds before = m_columnNeeds;
    const size_t end = m_model.getEndOfView();
    for (size_t index = m_model.firstRow(); index < end; ++index)
    {
        const wxSGRow& row = m_model.rows()[index];
        const wxSGProperty& property = *row.property;
        // The same test as in paintRow, and the two must agree, or names would be measured for the
        // wrong column or font.
        const bool isHeader = property.isExpandable() && !property.hasEmbeddedView();
        const int labelLeft = wxSGRowModel::getLabelLeft(row) + (property.icon.empty() ? 0 : iconAdvance + 2);
        const int labelEnd = labelLeft + textWidth(property.label, isHeader && row.depth == 0) + textMargin;
        // A group's name takes the room that its value leaves it in the row itself.
        if (isHeader || !property.hasValue())
        {
            m_columnNeeds.headerEnd = std::max(m_columnNeeds.headerEnd, labelEnd);
            continue;
        }
        m_columnNeeds.labelEnd = std::max(m_columnNeeds.labelEnd, labelEnd);
        m_columnNeeds.value = std::max(m_columnNeeds.value, textWidth(property.getValueText(), false) + 2 * textMargin);
        // Rows without units add nothing, so a list without any leaves this need at zero.
        if (!property.units.empty())
            m_columnNeeds.units = std::max(m_columnNeeds.units, 1 + textMargin + textWidth(property.units, false));
    }
    // Compared with the last width announced, not with the needs, so the owner hears of each
    // change once, including a narrower width after the rows were listed again.
    if (const int whole = wholeContentWidth(); whole != m_statedWholeWidth)
    {
        m_statedWholeWidth = whole;
        wxCommandEvent event{wxEVT_PANE_WIDTHS_CHANGED};
        event.SetEventObject(this);
        ProcessWindowEvent(event);
    }
    return m_columnNeeds != before;
}

int wxSGSmartGrid::textWidth(const wxString& text, bool bold)
{
    // Named values are few, but numbers are not.
    constexpr size_t mostTexts = 4096;
    std::unordered_map<wxString, int>& widths = m_textWidths[bold ? 1 : 0];
    // The whole cache is dropped before the next text goes in, so neither map grows beyond 4096
    // entries. The two fonts have separate maps because the same text differs in width.
    if (widths.size() >= mostTexts)
        widths.clear();
    // One lookup both finds a known width and makes the entry for a new text, which the measuring
    // below then fills in place.
    const auto [width, isNew] = widths.try_emplace(text, 0);
    if (isNew)
    {
        const wxFont font = bold ? m_container->GetFont().Bold() : m_container->GetFont();
        int height = 0;
        // The font is passed explicitly, so the result does not depend on the font that a painter
        // has set. The height is required by the call but not used.
        m_container->GetTextExtent(text, &width->second, &height, nullptr, nullptr, &font);
    }
    return width->second;
}
