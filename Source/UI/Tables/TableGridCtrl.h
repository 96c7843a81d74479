// The grid in which the user reads and edits one calibration table: cells coloured by value, the X bins below them,
// the Y bins to their left, and a cross-hair on the engine's operating point. It paints and routes events; the
// editing itself is eTableEditor's.
//
// A grid of its own scrolls where the table does not fit at the smallest font, by its scroll bars and the mouse wheel;
// whenever the cursor moves or a key acts on the cells, it scrolls the cursor into view.
//
// An embedded grid stays hidden. Its host sets the origin, has it paint into the host's own device context, and
// forwards keys and the mouse; the grid refreshes the host, which is its parent window.
#pragma once

#include "Platform/NativePixels.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/EmbeddedTable.h"
#include "UI/Tables/TableEditor.h"
#include "UI/Tables/TableScene.h"

#include <wx/bitmap.h>
#include <wx/weakref.h>
#include <wx/window.h>

class eCommandTable;
class eTableTextCtrl;
class wxScrollBar;

// What a grid asks of the table pane around it.
class eITableHost
{
public:
    virtual bool isTableActive() const = 0;
    virtual void toggleFollowCursor() = 0;
    virtual void rotateView(int deltaYaw, int deltaPitch) = 0;

protected:
    ~eITableHost() = default;
};

class eTableGridCtrl : public wxWindow, public eIEmbeddedTable
{
public:
    // The configuration is not owned, and may be null until setConfig().
    eTableGridCtrl(wxWindow* parent, eTableConfig* config, bool embedded = false);
    ~eTableGridCtrl() override;

    eTableEditor& editor() { return m_editor; }
    void setConfig(eTableConfig* config);
    void setHost(eITableHost* host) { m_host = host; }
    eITableHost* host() const { return m_host; }
    // Fractions of a column and of a row that are left free around the table.
    void setLayoutSlack(float columnSlack, float rowSlack);
    // The cursor and the selection follow the engine's operating point.
    void setFollowLive(bool follow);

    // Shows the table as it is now, and repaints only what looks different.
    void refreshGrid() override;
    // The cells, the bins or the selection look different: for the graphs beside the grid.
    eSignal<> contentChanged;

    // The commands of the cell's menu, for the table panes' page of the command table.
    static void addMenuCommands(eCommandTable& commands);
    // The keys of the cells that no one can change.
    static void addFixedKeyCommands(eCommandTable& commands);
    // The keys of the table that the user may change: their actions, in the order that the shortcuts wizard lists
    // them, before the menu's rows name them; and the rows of those that the menu does not list.
    static void addKeyActions();
    static void addKeyRows(eCommandTable& commands);
    using eTableKey = eKeyRow<bool (*)(eTableGridCtrl&)>;
    void runSensorWizard();
    void runBinsWizard(eAxis axis);
    void copyCells();
    void pasteCells();

    bool isEditing() const;
    void commitEdit(bool takeFocus) override;
    void cancelEdit(bool takeFocus) override;

    // Where a cell or a header cell is, in the coordinates of mouse events.
    wxRect cellRect(eCellPosition position) const;
    // The least that shows the whole table at the smallest font.
    wxSize getRequiredSize() override;

    // For the host of an embedded grid.
    void setOrigin(int x, int y) override;
    void relayoutToWidth(int width) override;
    int embeddedHeight() override;
    void paintGrid(wxDC& dc, bool active) override;
    // The bar below an embedded grid's columns, where they scroll, and the part of it that stands for the columns in
    // view; empty where they do not scroll.
    wxRect embeddedBarTrack() const;
    wxRect embeddedBarThumb() const;
    void onKeyDown(wxKeyEvent& event) override;
    void onCharHook(wxKeyEvent& event) override;
    void onMouse(wxMouseEvent& event) override;

private:
    void updateLayout();
    eTableScene captureScene();
    void updateScrollBars();
    void scrollView(eAxis axis, int lines);
    void onScrollBar(eAxis axis, int position);
    void onWheel(wxMouseEvent& event);
    void updateCanvas();
    eTableTextCtrl* textCtrl() const;
    void onPaint(wxPaintEvent& event);
    bool isDrawnActive() const;
    wxWindow* surface() { return m_embedded ? GetParent() : this; }

    bool runKeyAction(const wxKeyEvent& event);
    bool runArrowKey(const wxKeyEvent& event);
    bool runTypingKey(const wxKeyEvent& event);
    static std::span<const eFixedKey<void (*)(eTableGridCtrl&)>> cellKeys();
    static std::span<const eKeyRow<bool (*)(eTableGridCtrl&)>> keyRows();
    void showCursorMenu();
    // Without a first character the text is the present value.
    void startEditAtCursor(const wxString& firstCharacter = {});
    void showMenu(const wxPoint& position);
    void onButtonDown(const wxMouseEvent& event);

    eTableEditor m_editor;
    wxFont m_font; // The window's, as it was made: asking the toolkit's style for it costs more than a small table.
    eLayoutRequest m_request; // With the size and the formats as they last were.
    eTableLayout m_layout;
    eTableScene m_scene;
    eNativePixels m_pixels;           // What the window shows, where the screen is not scaled;
    wxBitmap m_canvas;                // on a scaled one;
    wxRegion m_stale;                 // and where that is older than the scene.
    wxWeakRef<wxWindow> m_textWindow; // Made when first needed. The parent of an embedded grid may destroy it first.
    eITableHost* m_host = nullptr;
    wxScrollBar* m_xBar = nullptr; // Below the cells; none for an embedded grid.
    wxScrollBar* m_yBar = nullptr; // At their right.
    eCellPosition m_revealedCursor{headerIndex, headerIndex};
    bool m_revealCursor = true;
    int m_wheelRotation = 0; // Of a wheel that moves in small steps, what is not yet a whole line.
    bool m_embedded;
    bool m_hostEditing = false; // What the host of an embedded grid last said.
    bool m_followLive = false;
    bool m_dragging = false;
    bool m_unbuffered = false; // Whether the window was told to paint straight onto the screen.
};
