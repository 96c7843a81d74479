/*
 * Keeps top-level windows within the screen's work area and does small jobs for lists, scrollbars,
 * icons and screenshots. Every sizing function ends up in setClientSizeWithinScreen, whose limit
 * comes from getClientAreaLimit, getWorkAreaLimit and the display that defaultDialogParent is on.
 * Positions are settled after sizes, since centring and keepOnScreen both depend on the final
 * frame.
 */
#include "UI/wx/DialogHelpers.h"

#include "Common/Files.h"
#include "Common/Prompter.h"
#include "Common/SettingsStore.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"

#include <wx/display.h>

#include <algorithm>

namespace
{
// Zero and -1 mean "no size given" and pass unscaled: at a scale of 1.5 in both directions, {25,
// -1} becomes {37, -1}, the fraction dropped.
wxSize scaled(wxSize size)
{
    return {size.x > 0 ? static_cast<int>(size.x * uiScaleX) : size.x,
            size.y > 0 ? static_cast<int>(size.y * uiScale) : size.y};
}

// Multiplies the minimum sizes in place, so a second call on the same sizer would scale them
// again. Spacers are neither sizer nor window and keep their size.
void scaleMinimumSizes(wxSizer* sizer)
{
    for (wxSizerItem* item : sizer->GetChildren())
    {
        if (item->IsSizer())
            scaleMinimumSizes(item->GetSizer());
        else if (item->IsWindow())
            item->GetWindow()->SetMinSize(scaled(item->GetWindow()->GetMinSize()));
    }
}

wxSize contentSize(const wxTopLevelWindow* dialog)
{
    return dialog->GetSizer() ? dialog->GetSizer()->GetMinSize() : wxSize{};
}

// The content's minimum beats the requested size, and the screen beats both. With content of
// 500x300 and a limit of 1300x700, a request for 400x900 becomes 500x700.
void setClientSizeWithinScreen(wxTopLevelWindow* dialog, wxSize size)
{
    const wxSize limit = getClientAreaLimit();
    wxSize minimum = contentSize(dialog);
    minimum.DecTo(limit);
    size.IncTo(minimum);
    size.DecTo(limit);
    dialog->SetMinClientSize(minimum);
    // After new size hints, wxGTK shows a dialog that cannot be resized as one pixel unless its size changes.
    dialog->SetClientSize(size + wxSize{1, 1});
    dialog->SetClientSize(size);
    dialog->Layout();
}
}

wxWindow* defaultDialogParent()
{
    wxWindow* parent = wxTheApp->GetTopWindow();
    for (wxWindow* window : wxTopLevelWindows)
    {
        // No break here: a later modal dialog in the list replaces an earlier one.
        if (const auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal() && dialog->IsShown())
            parent = window;
    }
    // The splash screen is no parent: it goes while a question is open, and would take the dialog with it.
    return parent && parent->IsShown() && !parent->HasExtraStyle(wxWS_EX_TRANSIENT) ? parent : nullptr;
}

wxSize getWorkAreaLimit()
{
    // No floor: on a small screen, such as 1920 x 1080 at twice the scale, a dialog must not run off it.
    const wxSize unread{1360, 718};
    const wxWindow* parent = defaultDialogParent();
    // Without a parent this is the default display. An area of 1920x1040 gives a limit of
    // 1914x1034.
    const wxRect area = (parent ? wxDisplay{parent} : wxDisplay{}).GetClientArea();
    return area.IsEmpty() ? unread : area.GetSize() - wxSize{6, 6};
}

wxSize getClientAreaLimit()
{
    constexpr int captionHeight = 40;
    return getWorkAreaLimit() - wxSize{0, captionHeight};
}

wxSize withinWorkArea(wxSize minimum)
{
    minimum.DecTo(getWorkAreaLimit());
    return minimum;
}

void scaleDialogLayout(wxTopLevelWindow* dialog)
{
    // Must come before the dialog is sized, because the content's minimum is measured from these
    // windows.
    if (dialog->GetSizer())
        scaleMinimumSizes(dialog->GetSizer());
    setClientSizeWithinScreen(dialog, scaled(dialog->GetClientSize()));
    dialog->CentreOnParent();
    keepOnScreen(dialog);
}

void fitDialogToContent(wxTopLevelWindow* dialog, bool centre, int clientWidth)
{
    const wxRect before = dialog->GetRect();
    // A height of 0 is raised to the content's minimum, which makes the dialog exactly as high as
    // it needs, up to the screen's limit.
    setClientSizeWithinScreen(dialog, {clientWidth < 0 ? dialog->GetClientSize().x : clientWidth, 0});
    if (centre)
        dialog->CentreOnParent();
    else
    {
        // Around its old centre, but never off the screen that it is on.
        dialog->Move(dialog->GetRect().CentreIn(before).GetPosition());
        keepOnScreen(dialog);
    }
}

void keepOnScreen(wxTopLevelWindow* window)
{
    const int display = wxDisplay::GetFromWindow(window);
    const wxRect area = wxDisplay{display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)}.GetClientArea();
    wxRect rect = window->GetRect();
    // GetRight() is the last pixel inside, hence the + 1: in an area from 0 to 1919, a window 500
    // wide at x = 1600 moves to 1420. The outer max wins for a window wider than the area, so its
    // left edge stays visible.
    rect.x = std::max(area.x, std::min(rect.x, area.GetRight() + 1 - rect.width));
    rect.y = std::max(area.y, std::min(rect.y, area.GetBottom() + 1 - rect.height));
    if (rect.GetPosition() != window->GetPosition())
        window->Move(rect.GetPosition());
}

void setClampedSizeCentred(wxTopLevelWindow* window, int width, int height)
{
    setClientSizeWithinScreen(window, {width, height});
    window->CentreOnParent();
    keepOnScreen(window);
}

bool restoreDialogSize(wxTopLevelWindow* dialog, const wxString& key)
{
    long width = 0, height = 0;
    const wxString stored = theSettingsStore->read(key);
    // "800x600" gives 800 and 600. An empty or malformed entry fails in ToLong, before the dialog
    // has been touched.
    if (!stored.BeforeFirst('x').ToLong(&width) || !stored.AfterFirst('x').ToLong(&height) || width <= 0 || height <= 0)
        return false;
    setClampedSizeCentred(dialog, static_cast<int>(width), static_cast<int>(height));
    return true;
}

void storeDialogSize(const wxTopLevelWindow* dialog, const wxString& key)
{
    // The client size, since that is what restoreDialogSize sets; storing the outer size would
    // make the dialog grow by its frame each time.
    const wxSize size = dialog->GetClientSize();
    theSettingsStore->write(key, wxString::Format("%dx%d", size.x, size.y));
}

void setWindowIcon(wxTopLevelWindow* window)
{
    wxIconBundle icons;
    for (const int size : {16, 32, 64})
        icons.AddIcon(theIconLibrary->getBundle("vellix").GetIcon({size, size}));
    window->SetIcons(icons);
}

// GTK complains of a bar that is shorter than its slider, and draws a glow when the page is larger than the range.
void updateScrollbar(wxWindow* window, int orientation, int position, int page, int range)
{
    constexpr int leastRoom = 72;
    const bool hasRoom = std::min(window->GetSize().x, window->GetSize().y) >= leastRoom;
    // A range equal to the page leaves nothing to scroll, which is how the bar is hidden: page 200
    // with range 150 is passed as 200 and 200.
    window->SetScrollbar(orientation, position, page, hasRoom ? std::max(range, page) : page);
}

int getSelectedListItem(const wxListCtrl* list)
{
    return static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void selectListItem(wxListCtrl* list, int row, bool scroll)
{
    // Each pass deselects the row it found, so the next search from the top finds another, until
    // none is left. A row out of range therefore just clears the selection.
    for (int selected = getSelectedListItem(list); selected >= 0; selected = getSelectedListItem(list))
        list->SetItemState(selected, 0, wxLIST_STATE_SELECTED);
    if (row < 0 || row >= list->GetItemCount())
        return;
    constexpr int state = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
    list->SetItemState(row, state, state);
    if (scroll)
        list->EnsureVisible(row);
}

void exportWindowToPng(wxWindow* window)
{
    // Taken first: the file dialog will cover the window.
    const wxRect area = window->GetScreenRect();
    wxBitmap picture{area.GetSize()};
    {
        wxScreenDC screen;
        // The temporary memory DC ends with this statement and releases the bitmap, which is
        // converted to an image further down.
        wxMemoryDC{picture}.Blit({}, area.GetSize(), &screen, area.GetPosition());
    }

    const auto path = thePrompter->askFileToSave({"Export window to PNG", "PNG files *.png|*.png"});
    if (!path)
        return;
    eSafeFile file{*path};
    // The order matters: commit() is reached only once the file is open and the whole picture has
    // been written.
    if (!file.isOpen() || !picture.ConvertToImage().SaveFile(file, wxBITMAP_TYPE_PNG) || !file.commit())
        showErrorBox(wxString::Format("File '%s' could not be saved.", *path));
}
