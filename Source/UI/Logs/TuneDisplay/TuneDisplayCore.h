#pragma once

#include "Common/Signal.h"
#include "Common/Single.h"
#include "UI/Logs/TuneDisplay/TuneDisplayGrid.h"
#include "UI/Logs/TuneDisplay/TuneDisplayPicture.h"
#include "UI/Panes/LayoutSection.h"

#include <wx/bitmap.h>
#include <wx/weakref.h>

#include <map>

class eCommandTable;
class eTuneDisplayFrame;
class wxDC;
class wxMenu;
class wxRegion;
class wxWindow;

// The tune display: lambda bars above a grid of large live values. The floating frame and the docked pane both show
// this one object, which the layout file keeps.
class eTuneDisplayCore : public eLayoutSection
{
public:
    static constexpr const char* title = "Tune display";
    static constexpr const char* iconName = "tuneDisplay";
    // The key that shows and hides the floating window, which the window itself also answers.
    static constexpr const char* keyId = "eKEY_GLOBAL_TUNE_DISPLAY";
    // The page of its menu's commands in the command table, for the pane and the floating window alike.
    static constexpr const char* commandPlace = "Tune Display";
    static void addCommands(eCommandTable& commands);

    eTuneDisplayCore();
    ~eTuneDisplayCore() override;

    eTuneDisplayGrid grid;
    bool twoLambdaChannels = false;

    // What a window of that size would show now, below room for a caption at the top. A window's count of its ticks
    // drives the blinking of an alarm, and is set to 0 when one begins that `previous` did not show.
    eTuneDisplayPicture takePicture(wxSize size, const eTuneDisplayPicture& previous, unsigned& blinkTicks);
    // Draws what lies in the update region, or all of it. Of each cell it draws, it notes in `valueBands` (a place a
    // cell) the band in which its value and unit stand: across the cell inside its frame, from its top down to the line
    // the value stands on. The caption lies below it, and a new value alone changes no pixel outside it.
    void draw(wxDC& dc, const eTuneDisplayPicture& picture, const wxRegion* update = nullptr,
              std::vector<wxRect>* valueBands = nullptr);
    // Where the two differ; empty where they draw the same, and the whole window where they differ in their layout.
    // A cell whose value alone changed takes its band from `valueBands` where that has one, else the whole cell.
    static std::vector<wxRect> changedAreas(const eTuneDisplayPicture& before, const eTuneDisplayPicture& after,
                                            const std::vector<wxRect>& valueBands = {});

    // Nothing in the strip of the bars, and while the grid is empty.
    std::optional<eTuneCellPosition> hitTest(wxSize size, wxPoint point) const;

    // Gives a window that shows the display its double click and its context menu.
    void bindMouse(wxWindow& window, bool docked);

    // Null while it is closed.
    eTuneDisplayFrame* floatingFrame() const;
    void toggleFloatingFrame();
    void closeFloatingFrame();

    void load(const wxXmlNode* element) override;
    void afterDesktopsLoaded(const wxXmlNode* element) override;
    void save(wxXmlNode& element) const override;
    void rebindChannels() override { grid.rebind(); }
    void rebindChannelsByName() override { grid.rebind(); }

private:
    // TuneDisplayCore.cpp
    void openFloatingFrame(std::optional<wxRect> storedPlace = {});
    void changeChannelAt(eTuneCellPosition position);
    void showContextMenu(wxSize size, wxPoint point, bool docked);
    void appendGrowthItems(wxMenu& menu) const;
    void appendCellItems(wxMenu& menu, const eTuneDisplayCell& cell) const;
    void onMenuCommand(int commandId, eTuneCellPosition position);

    // TuneDisplayDrawing.cpp
    static int barStripHeight(wxSize size);
    wxSize cellSize(wxSize size) const;
    wxBitmap iconOf(const eChannelDef& channel);

    wxWeakRef<wxWindow> m_floatingFrame;
    std::optional<wxPoint> m_lastPosition; // Of the floating frame when it was last closed.
    wxSize m_lastSize{450, 400};           // At 96 dots per inch.
    bool m_floatingBeforeUpgrade = false;
    std::map<std::pair<wxString, uint32_t>, wxBitmap> m_icons; // By name and colour.
    eSubscription m_upgradeStarting;
    eSubscription m_upgradeEnded;
};

inline eSingle<eTuneDisplayCore> theTuneDisplay;
