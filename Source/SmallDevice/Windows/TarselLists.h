// The lists and the variables grid of the small-device window, and the helpers that size their columns and head
// their sections.
#pragma once

#include "SmallDevice/ChannelList.h"
#include "SmallDevice/FrameTables.h"

#include "UI/Properties/PropertyGrid.h"

#include <wx/listctrl.h>

#include <initializer_list>
#include <tuple>
#include <vector>

class wxStaticText;

namespace tarselView
{
// The room that the list's cells and headings take beside their text, in pixels: the margins on both sides, and in a
// heading the sort mark's place too.
constexpr int cellMargins = 12;
constexpr int headingMargins = 24;
constexpr int imageRoom = 20; // The active-row mark before the first column's text.

// Columns by heading, designed width (1 keeps a column of a single pixel) and alignment.
void addColumns(wxListCtrl* list, std::initializer_list<std::tuple<const char*, int, int>> columns);
// Widens the column so that its heading and each text are shown whole; never narrower than `least`.
void fitColumn(wxListCtrl* list, int column, int least, const std::vector<wxString>& texts, int extra = 0);
// A section's heading. Its mnemonic is shown underlined, but the window moves the focus itself: the toolkit would
// give it to a list's scrolled window, which cannot take the focus and warns.
wxStaticText* headingLabel(wxWindow* parent, const wxString& text);
} // namespace tarselView

// Repaints the rows of a list that are in view, and not its heading, which a new value leaves as it is.
void refreshRowsInView(wxListCtrl& list);

// The values that the active device streams, a bold row heading each group.
class eChannelListCtrl : public wxListCtrl
{
public:
    eChannelListCtrl(wxWindow* parent, const eTSChannelList& channels);

    wxString OnGetItemText(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;

private:
    const eTSChannelList& m_channels;
    mutable wxListItemAttr m_header;
};

// A virtual list over one of the session's frame tables.
class eTSHistogramListCtrl : public wxListCtrl
{
public:
    eTSHistogramListCtrl(wxWindow* parent, wxWindowID id, const std::vector<eTSCanFrame>& frames, bool transmit,
                         long style);

    void refreshRows();

    // The width that shows every column whole beside a vertical scroll bar.
    int wholeWidth() const;

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;

private:
    const std::vector<eTSCanFrame>& m_frames;
    bool m_transmit;
    mutable wxListItemAttr m_attr;
};

// The variables grid: Enter takes over what was typed and closes the row's editor, Escape closes it unchanged. The
// row stays selected; Enter or a click opens its editor again.
class eTSPropertyGrid : public ePropertyGrid
{
public:
    explicit eTSPropertyGrid(wxWindow* parent, eIPropertyGridListener* listener);

private:
    void onCharHook(wxKeyEvent& event);
    void onLeftDown(wxMouseEvent& event);
    bool editorHasFocus() const;
    void closeEditor();
    // The toolkit opens an editor only for a row that becomes selected.
    void openEditor();
};
