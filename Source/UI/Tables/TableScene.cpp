#include "UI/Tables/TableScene.h"

#include "Common/ClientSettings.h"
#include "Common/Numbers.h"
#include "Model/Log/LogStore.h"
#include "UI/Tables/TableEditor.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/OutlinedRectangles.h"
#include "UI/wx/TextDrawing.h"
#include "UI/wx/Theme.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <array>
#include <bit>
#include <deque>
#include <unordered_map>

namespace
{
constexpr int hairWidth = 4; // Centred on the live position, with an edge of one pixel on either side.
constexpr int selectionFrameWidth = 2;
constexpr int cursorFrameWidth = 3;
constexpr int maxTitleFontSize = 10; // The margin for the Y axis' title does not grow with the cells.
constexpr int titleIconSize = 13;
constexpr int titleIconSpace = 19;

void addFrame(wxRegion& region, const wxRect& frame)
{
    if (frame.IsEmpty())
        return;
    wxRegion outline{frame.Inflate(cursorFrameWidth, cursorFrameWidth)};
    if (const wxRect inside = frame.Deflate(cursorFrameWidth, cursorFrameWidth); !inside.IsEmpty())
        outline.Subtract(inside);
    region.Union(outline);
}

// Scaling an icon down costs more than drawing all the titles; the scaled ones are kept for the icons of the library's
// sequences, which stay the same objects while the graph colours and the screen scale do.
class eAxisIcons
{
public:
    wxBitmap get(const wxBitmap& icon)
    {
        const auto found =
            std::ranges::find_if(m_scaled, [&](const auto& entry) { return entry.first.IsSameAs(icon); });
        if (found != m_scaled.end())
            return found->second;
        if (m_scaled.size() >= maxIcons)
            m_scaled.clear();
        const wxImage image = icon.ConvertToImage();
        return m_scaled.emplace_back(icon, wxBitmap{image.Scale(titleIconSize, titleIconSize, wxIMAGE_QUALITY_HIGH)})
            .second;
    }

private:
    static constexpr size_t maxIcons = 64;

    std::vector<std::pair<wxBitmap, wxBitmap>> m_scaled;
};

eAxisIcons axisIcons;
eTextExtents titleExtents;

// Formatting a number costs more than looking it up; a table shows the same few hundred from paint to paint.
class eNumberTexts
{
public:
    const wxString& of(float value, int decimals)
    {
        if (m_texts.size() >= maxTexts)
            m_texts.clear();
        const auto [entry, isNew] = m_texts.try_emplace({std::bit_cast<uint32_t>(value), decimals});
        if (isNew)
            entry->second = formatDecimals(value, decimals);
        return entry->second;
    }

private:
    static constexpr size_t maxTexts = 16384;

    struct eKeyHash
    {
        size_t operator()(const std::pair<uint32_t, int>& key) const
        {
            return std::hash<uint64_t>{}(uint64_t{key.first} << 8 ^ static_cast<uint64_t>(key.second));
        }
    };

    std::unordered_map<std::pair<uint32_t, int>, wxString, eKeyHash> m_texts; // By the value's bits and decimals.
};

eNumberTexts numberTexts;

void drawAxisIcon(wxDC& dc, const eAxisInfo& axis, int x, int y)
{
    const std::vector<wxBitmap> icons = theIconLibrary->getSequence(axis.iconName);
    if (axis.iconIndex < 0 || axis.iconIndex >= std::ssize(icons))
        return;
    dc.DrawBitmap(axisIcons.get(icons[axis.iconIndex]), x, y, true);
}

// The sizes of numbers in a font, from the advances of their characters: measuring each text anew costs as much as
// drawing it. Digits, point and sign neither kern nor join, so a number is as wide as its characters together. The
// advances are kept for each font and scale: grids of several sizes paint in turn.
class eNumberExtents
{
public:
    // Measures the characters when the DC's font or scale is new. False where the DC cannot tell the advances.
    bool prepare(wxDC& dc)
    {
        wxGraphicsContext* context = dc.GetGraphicsContext();
        if (!context)
            return false;
        // Comparing fonts as such asks the toolkit for their pixel sizes, which costs more than measuring.
        const wxString font = dc.GetFont().GetNativeFontInfoDesc();
        const double scale = dc.GetContentScaleFactor();
        if (m_font && m_font->font == font && m_font->scale == scale)
            return true;
        const auto found = std::ranges::find_if(
            m_fonts, [&](const eFontAdvances& each) { return each.font == font && each.scale == scale; });
        if (found != m_fonts.end())
        {
            m_font = &*found;
            return true;
        }
        if (m_fonts.size() >= maxFonts)
            m_fonts.pop_front();
        eFontAdvances& measured = m_fonts.emplace_back();
        measured.font = font;
        measured.scale = scale;
        context->SetFont(dc.GetFont(), dc.GetTextForeground());
        for (size_t i = 0; i < numberCharacters.length(); ++i)
            context->GetTextExtent(wxString{numberCharacters[i]}, &measured.advances[i], nullptr);
        measured.height = dc.GetTextExtent("0").y;
        m_font = &measured;
        return true;
    }

    // After a prepare() that succeeded, with the DC's font unchanged.
    wxSize of(wxDC& dc, const wxString& text) const
    {
        if (text.empty())
            return dc.GetTextExtent(text);
        double width = 0;
        for (const wxUniChar character : text)
        {
            const size_t at = numberCharacters.find(character);
            if (at == wxString::npos)
                return dc.GetTextExtent(text);
            width += m_font->advances[at];
        }
        return {static_cast<int>(width + 0.5), m_font->height};
    }

private:
    static inline const wxString numberCharacters = "0123456789.-";
    static constexpr size_t maxFonts = 16; // The fonts of a window's grids; a resize goes through many sizes.

    struct eFontAdvances
    {
        wxString font;
        double scale = 0;
        std::array<double, 12> advances{};
        int height = 0;
    };

    std::deque<eFontAdvances> m_fonts; // A deque keeps the place of those that stay.
    const eFontAdvances* m_font = nullptr;
};

eNumberExtents numberExtents;

// Cells' rectangles into a region, visited row by row from the left: neighbours in a row go in as one rectangle, as a
// region grows at a cost for each rectangle. Where the value range moved, every cell is visited.
class eCellRuns
{
public:
    explicit eCellRuns(wxRegion& region) : m_region{region} {}
    ~eCellRuns() { flush(); }
    eCellRuns(const eCellRuns&) = delete;
    eCellRuns& operator=(const eCellRuns&) = delete;

    void add(eCellPosition position, const wxRect& cell)
    {
        if (!m_run.IsEmpty() && position.row == m_last.row && position.column == m_last.column + 1)
            m_run.Union(cell);
        else
        {
            flush();
            m_run = cell;
        }
        m_last = position;
    }

private:
    void flush()
    {
        if (!m_run.IsEmpty())
            m_region.Union(m_run);
        m_run = {};
    }

    wxRegion& m_region;
    wxRect m_run;
    eCellPosition m_last{headerIndex, headerIndex};
};
} // namespace

wxSize numberExtent(wxDC& dc, const wxString& text)
{
    return numberExtents.prepare(dc) ? numberExtents.of(dc, text) : dc.GetTextExtent(text);
}

wxColour eTableScene::backgroundColour()
{
    return drawnColour(eDrawnColour::tableBackground);
}

eTableScene::eTableScene(eTableEditor& editor, const eTableLayout& layout, eGridMode mode)
{
    m_setting.layout = layout;
    m_setting.dark = isDarkTheme;
    if (!editor.hasCells())
        return;

    const eTableConfig& config = editor.config();
    const eTableSelection& selection = editor.selection();
    m_setting.xAxis = config.getAxisInfo(eAxis::x);
    m_setting.yAxis = config.getAxisInfo(eAxis::y);
    m_selection = selection.block();
    m_cursor = selection.cursor();
    m_looks.resize(indexOf(everything().last) + 1);
    captureCells(config, m_selection, mode);
    captureHeaders(config, selection, mode.active);
    if (theLogStore->endTick() > 0)
        captureCrossHair(config);
    if (mode.active && !mode.followLive)
    {
        if (layout.columns.showsAnyOf(m_selection.first.column, m_selection.last.column) &&
            layout.rows.showsAnyOf(m_selection.first.row, m_selection.last.row))
            m_frames.selection = layout.blockRect(m_selection);
        if (layout.isShown(m_cursor))
            m_frames.cursor = layout.cellRect(m_cursor);
    }
}

eCellBlock eTableScene::everything() const
{
    const eTableLayout& layout = m_setting.layout;
    return {{layout.hasYAxis() ? headerIndex : 0, headerIndex}, {layout.columns.count - 1, layout.rows.count - 1}};
}

size_t eTableScene::indexOf(eCellPosition position) const
{
    return (position.row + 1) * (m_setting.layout.columns.count + 1) + position.column + 1;
}

void eTableScene::captureCells(const eTableConfig& config, const eCellBlock& selected, eGridMode mode)
{
    const eCellRange range = config.getValueRange();
    const bool onCell = mode.followLive && isNearCellCentre(config.getXCursor(), config.getYCursor());
    const eRgb liveFill = onCell ? drawnColour(eDrawnColour::tableLiveCell) : eClientSettings::getSelectionColour(true);
    eCellBlock{{0, 0}, everything().last}.forEach([&](eCellPosition position) {
        eCellLook& look = m_looks[indexOf(position)];
        const bool isSelected = selected.contains(position);
        look.value = config.getCell(position.column, position.row);
        look.outlined = isSelected && mode.active;
        look.fill = isSelected && mode.followLive
                        ? liveFill
                        : eClientSettings::getGradientColour(range.fractionOf(look.value), cellColourSaturation(), 1);
    });
}

void eTableScene::captureHeaders(const eTableConfig& config, const eTableSelection& selection, bool active)
{
    const auto fill = [&](bool highlighted) {
        return drawnColour(highlighted && active ? eDrawnColour::tableHighlightedHeader : eDrawnColour::tableHeader);
    };
    for (const eAxis axis : {eAxis::x, eAxis::y})
        for (int i = config.getCount(axis) - 1; i >= 0; --i)
        {
            eCellPosition position{headerIndex, headerIndex};
            position.along(axis) = i;
            m_looks[indexOf(position)] = {config.getBin(axis, i), fill(selection.block().contains(axis, i))};
        }
    m_looks.front().fill = fill(selection.block() == selection.allCells());
}

void eTableScene::captureCrossHair(const eTableConfig& config)
{
    const eTableLayout& layout = m_setting.layout;
    const wxRect area = layout.cellArea();
    if (layout.columns.showsPosition(config.getXCursor()))
        m_verticalHair =
            wxRect{area.x + layout.columns.pixelAt(config.getXCursor()) - hairWidth / 2, area.y, hairWidth, area.height}
                .Intersect(area);
    if (layout.hasYAxis() && layout.rows.showsPosition(config.getYCursor()))
        m_horizontalHair = wxRect{area.x, area.GetBottom() - layout.rows.pixelAt(config.getYCursor()) - hairWidth / 2,
                                  area.width, hairWidth}
                               .Intersect(area);
}

bool eTableScene::hasSameContent(const eTableScene& other) const
{
    return m_setting == other.m_setting && m_looks == other.m_looks && m_selection == other.m_selection &&
           m_cursor == other.m_cursor;
}

wxRegion eTableScene::differenceTo(const eTableScene& other) const
{
    const eTableLayout& layout = m_setting.layout;
    if (m_setting != other.m_setting || m_looks.size() != other.m_looks.size())
        return {wxRect{layout.request.available}};

    wxRegion changed;
    if (m_looks != other.m_looks)
    {
        eCellRuns cells{changed};
        everything().forEach([&](eCellPosition position) {
            if (layout.isShown(position) && m_looks[indexOf(position)] != other.m_looks[indexOf(position)])
                cells.add(position, layout.cellRect(position));
        });
    }
    for (const eTableScene* scene : {this, &other})
    {
        if (m_verticalHair != other.m_verticalHair)
            changed.Union(scene->m_verticalHair);
        if (m_horizontalHair != other.m_horizontalHair)
            changed.Union(scene->m_horizontalHair);
        if (m_frames != other.m_frames)
        {
            addFrame(changed, scene->m_frames.selection);
            addFrame(changed, scene->m_frames.cursor);
        }
    }
    return changed;
}

// A cell's rectangle spans its column's pixels across and its row's pixels down, so the cells that touch a box are
// those of the columns and the rows that touch it: a few cells cost a few tests of the region, not one for each cell.
template <typename Visit>
void eTableScene::forEachShownIn(const wxRegion& only, Visit visit) const
{
    const eTableLayout& layout = m_setting.layout;
    const eCellBlock all = everything();
    const wxRect box = only.GetBox();
    std::vector<int> columns;
    for (int column = all.first.column; column <= all.last.column; ++column)
        if (const wxRect line = layout.cellRect({column, headerIndex});
            !line.IsEmpty() && line.x <= box.GetRight() && line.GetRight() >= box.x)
            columns.push_back(column);
    std::vector<int> rows;
    for (int row = all.first.row; row <= all.last.row; ++row)
        if (const wxRect line = layout.cellRect({headerIndex, row});
            !line.IsEmpty() && line.y <= box.GetBottom() && line.GetBottom() >= box.y)
            rows.push_back(row);
    // Within a region of one rectangle, what touches its box touches it.
    wxRegionIterator parts{only};
    const bool oneRectangle = parts && !++parts;
    for (const int row : rows)
        for (const int column : columns)
        {
            const eCellPosition position{column, row};
            if (const wxRect cell = layout.cellRect(position); oneRectangle || only.Contains(cell) != wxOutRegion)
                visit(position, cell);
        }
}

wxRegion eTableScene::opaqueCells(const wxRegion& only) const
{
    wxRegion covered;
    if (m_looks.empty())
        return covered;
    {
        eCellRuns cells{covered};
        forEachShownIn(only, [&](eCellPosition position, const wxRect& cell) { cells.add(position, cell); });
    }
    return covered;
}

void eTableScene::paint(wxDC& dc, const wxFont& font, const wxRegion* only) const
{
    const eTableLayout& layout = m_setting.layout;
    wxFont cellFont = font;
    cellFont.SetPointSize(layout.fontSize);
    dc.SetFont(cellFont);
    dc.SetTextForeground(drawnColour(eDrawnColour::tableTitle));
    if (m_looks.empty())
        return dc.DrawText("Initializing...", layout.origin);

    const wxRect grid = layout.blockRect(everything());
    if (!only || !grid.Inflate(cursorFrameWidth, cursorFrameWidth).Contains(only->GetBox()) ||
        only->Contains(wxRect{grid.x, grid.GetBottom() + 1, grid.width, cursorFrameWidth}) != wxOutRegion)
    {
        paintTitles(dc, cellFont);
    }

    // A selected cell's white border must not be painted over by its neighbours.
    std::vector<eCellPosition> visible;
    if (only)
        forEachShownIn(*only, [&](eCellPosition position, const wxRect&) { visible.push_back(position); });
    else
        everything().forEach([&](eCellPosition position) {
            if (layout.isShown(position))
                visible.push_back(position);
        });
    std::ranges::stable_partition(visible,
                                  [&](eCellPosition position) { return !m_looks[indexOf(position)].outlined; });

    {
        // As the window would show them drawn on it: the picture is drawn in memory and put on the window.
        eOutlinedRectangles cells{dc, eOutlineCorners::square};
        for (const eCellPosition position : visible)
            paintBackground(cells, position);
    }
    paintCrossHair(dc);
    dc.SetFont(cellFont);
    const bool measured = numberExtents.prepare(dc);
    // The bins first and then the cells: each change of text colour costs a font of the toolkit's.
    for (const bool cells : {false, true})
    {
        dc.SetTextForeground(drawnColour(cells ? eDrawnColour::tableCellText : eDrawnColour::tableHeaderText));
        eTextRun texts{dc};
        for (const eCellPosition position : visible)
            if (position.isCell() == cells)
                paintText(dc, texts, position, measured);
    }
    paintFrames(dc);
}

void eTableScene::paintBackground(eOutlinedRectangles& cells, eCellPosition position) const
{
    const eCellLook& look = m_looks[indexOf(position)];
    const eDrawnColour line = position.isCell() ? eDrawnColour::tableCellLine : eDrawnColour::tableHeaderLine;
    cells.draw(m_setting.layout.cellRect(position), drawnColour(look.outlined ? eDrawnColour::tableSelected : line),
               look.fill);
}

void eTableScene::paintText(wxDC& dc, eTextRun& texts, eCellPosition position, bool measured) const
{
    const eTableLayout& layout = m_setting.layout;
    if (position.isCorner() || !layout.columns.isFull(position.column) || !layout.rows.isFull(position.row))
        return;

    const eLayoutRequest& formats = layout.request;
    const eNumberFormat& format = position.isCell()  ? formats.cellFormat
                                  : position.row < 0 ? formats.xFormat
                                                     : formats.yFormat;
    const wxString& text = numberTexts.of(m_looks[indexOf(position)].value, format.decimals);
    const wxSize size = measured ? numberExtents.of(dc, text) : dc.GetTextExtent(text);
    texts.draw(text, wxRect{size}.CentreIn(layout.cellRect(position)).GetPosition());
}

void eTableScene::paintTitles(wxDC& dc, wxFont font) const
{
    const eTableLayout& layout = m_setting.layout;
    const wxRect area = layout.cellArea();
    font.SetPointSize(std::min(layout.fontSize, maxTitleFontSize));
    dc.SetFont(font);
    titleExtents.prepare(dc);

    if (layout.hasYAxis())
    {
        // The icon stands under the title, and the title is shortened where both would not fit.
        const wxString title = titleExtents.shortened(
            dc, m_setting.yAxis.title, layout.yTitleStrip().height - titleIconSpace, wxELLIPSIZE_FLAGS_DEFAULT);
        const wxSize size = titleExtents.of(dc, title);
        const int x = std::max(layout.origin.x - 3 - size.y, 0);
        const int y = layout.yTitleTop(size.x + titleIconSpace) + size.x;
        drawRotatedTextUnmeasured(dc, title, {x, y}, 90);
        drawAxisIcon(dc, m_setting.yAxis, x + (size.y - titleIconSize) / 2, y + titleIconSpace - titleIconSize);
    }
    // Under a 2D graph, which names the axis itself, no room is left for it.
    if (layout.request.rowSlack > 0)
    {
        const wxSize size = titleExtents.of(dc, m_setting.xAxis.title);
        const int x = std::max(layout.origin.x, area.x + (area.width - size.x - titleIconSpace) / 2);
        const int y = area.GetBottom() + layout.rows.fullSize + 2;
        drawAxisIcon(dc, m_setting.xAxis, x, y + (size.y - titleIconSize) / 2);
        drawTextUnmeasured(dc, m_setting.xAxis.title, {x + titleIconSpace, y});
    }
}

void eTableScene::paintCrossHair(wxDC& dc) const
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (const auto& [hair, edges] : {std::pair{m_verticalHair, wxSize{1, 0}}, {m_horizontalHair, wxSize{0, 1}}})
    {
        if (hair.IsEmpty())
            continue;
        dc.SetBrush(wxColour(drawnColour(eDrawnColour::tableCrossHairEdge)));
        dc.DrawRectangle(hair);
        dc.SetBrush(wxColour(drawnColour(eDrawnColour::tableCrossHair)));
        dc.DrawRectangle(wxRect{hair}.Deflate(edges));
    }
}

void eTableScene::paintFrames(wxDC& dc) const
{
    if (m_frames.selection.IsEmpty())
        return;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen({drawnColour(eDrawnColour::tableSelectionFrame), selectionFrameWidth});
    dc.DrawRectangle(m_frames.selection);
    if (m_frames.cursor.IsEmpty())
        return;
    dc.SetPen({drawnColour(eDrawnColour::tableSelected), cursorFrameWidth});
    dc.DrawRectangle(m_frames.cursor);
}
