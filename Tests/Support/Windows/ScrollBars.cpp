/*
 * Judges a window's scroll bar by the GTK widgets beneath it. collectScrolled gathers the scrolled
 * windows, outer ones before inner ones, and showsScrollBar gives its verdict on the first that
 * has more content than room in the direction asked for.
 */
#include "Support/Windows/ScrollBars.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace
{
void collectScrolled(const wxWindow* window, std::vector<GtkScrolledWindow*>& found)
{
    if (window->m_widget && GTK_IS_SCROLLED_WINDOW(window->m_widget))
        found.push_back(GTK_SCROLLED_WINDOW(window->m_widget));
    for (const wxWindow* child : window->GetChildren())
    {
        // Dialogs and frames can be children in wxWidgets too, but what they scroll is not part of
        // this window.
        if (!child->IsTopLevel())
            collectScrolled(child, found);
    }
}
}

testing::AssertionResult showsScrollBar(const wxWindow* window, wxOrientation orientation, const char* name)
{
    const bool horizontal = orientation == wxHORIZONTAL;
    const char* way = horizontal ? "sideways" : "up and down";
    std::vector<GtkScrolledWindow*> scrolled;
    collectScrolled(window, scrolled);
    for (GtkScrolledWindow* candidate : scrolled)
    {
        GtkAdjustment* range = horizontal ? gtk_scrolled_window_get_hadjustment(candidate)
                                          : gtk_scrolled_window_get_vadjustment(candidate);
        // The spare pixel absorbs rounding: with a page of 100, a range of 101 counts as fitting
        // and one of 102 as scrolling.
        if (!range || gtk_adjustment_get_upper(range) - gtk_adjustment_get_lower(range) <=
                          gtk_adjustment_get_page_size(range) + 1)
            continue;
        GtkWidget* bar =
            horizontal ? gtk_scrolled_window_get_hscrollbar(candidate) : gtk_scrolled_window_get_vscrollbar(candidate);
        if (!bar || !gtk_widget_get_mapped(bar))
            return testing::AssertionFailure() << name << " has more to see " << way << " but shows no scroll bar";
        GtkAllocation barArea;
        gtk_widget_get_allocation(bar, &barArea);
        if (barArea.width <= 1 || barArea.height <= 1)
            return testing::AssertionFailure()
                   << "the scroll bar of " << name << " is " << barArea.width << " x " << barArea.height << " pixels";
        if (GtkWidget* content = gtk_bin_get_child(GTK_BIN(candidate)))
        {
            GtkAllocation contentArea;
            gtk_widget_get_allocation(content, &contentArea);
            GdkRectangle overlap;
            // Rectangles that merely touch do not intersect: a bar at x 90 beside content 90 wide
            // passes, while content 100 wide runs beneath it and fails.
            if (gdk_rectangle_intersect(&barArea, &contentArea, &overlap))
                return testing::AssertionFailure() << "the scroll bar of " << name << " " << way
                                                   << " lies over the content, and shows only while the mouse moves";
        }
        return testing::AssertionSuccess();
    }
    // Having nothing to scroll is a failure as well, so a test must first fill the window beyond
    // its size.
    return testing::AssertionFailure() << name << " has nothing more to see " << way;
}
