/*
 * Edits an axis's range while the axis is in use. The rows write to the dialog's own mode, minimum
 * and maximum, onPropertyChanged() passes these on after each edit, and onCancel() puts back what
 * was saved at the start.
 */
#include "UI/Graphs/AxisPropertyDialog.h"

#include "Common/Prompter.h"

namespace
{
constexpr int autoscaleMode = 0;
constexpr int manualMode = 1;
constexpr int decimals = 2;
}

// The range rows start from the axis's limits even under autoscale, so switching to manual applies
// those until they are edited.
eAxisPropertyDialog::eAxisPropertyDialog(wxWindow* parent, const wxString& title, eGraphAxis& axis)
    : ePropertyWindow{parent, title, eButtonSet::okOnly}, m_axis{axis}, m_saved{axis},
      m_rangeMode{axis.autoscale ? autoscaleMode : manualMode}, m_minimum{axis.min}, m_maximum{axis.max}
{
    const double lowest = axis.minValueLimit();
    const double highest = axis.maxValueLimit();
    const double step = 1 / axis.maxDivider();
    m_unitRow.initText("Unit", axis.unit, true);
    m_modeRow.initEnum("Range mode", {{"Autoscale", autoscaleMode}, {"Manual", manualMode}}, &m_rangeMode);
    m_minimumRow.initDouble(" Min value", &m_minimum, lowest, highest, step, decimals);
    m_maximumRow.initDouble(" Max value", &m_maximum, lowest, highest, step, decimals);

    addCategory("General:");
    addItem(&m_unitRow);
    addCategory("Range:");
    for (ePropertyItem* row : {&m_modeRow, &m_minimumRow, &m_maximumRow})
        addItem(row);
    enableItem(&m_unitRow, false);
    enableRangeRows();

    // Without a Cancel button the toolkit would take Escape and the close box for OK.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { onCancel(); });
    // While a cell is being edited, Escape is passed on to its editor instead of closing the
    // dialog.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !grid()->IsEditorFocused())
            onCancel();
        else
            event.Skip();
    });
    SetEscapeId(wxID_NONE);
}

void eAxisPropertyDialog::enableRangeRows()
{
    enableItem(&m_minimumRow, m_rangeMode == manualMode);
    enableItem(&m_maximumRow, m_rangeMode == manualMode);
}

void eAxisPropertyDialog::onPropertyChanged(ePropertyItem*)
{
    m_axis.autoscale = m_rangeMode == autoscaleMode;
    // A range that is empty or upside down stays in the rows. On an axis from 0 to 10, typing 12
    // as the minimum changes nothing until the maximum is raised too, say to 20, and then both are
    // applied together.
    if (m_rangeMode == manualMode && m_maximum > m_minimum)
    {
        m_axis.min = m_minimum;
        m_axis.max = m_maximum;
    }
    enableRangeRows();
}

void eAxisPropertyDialog::onOK()
{
    // Under autoscale the two values are not used, so they cannot hold up the closing.
    if (m_rangeMode == manualMode && m_maximum <= m_minimum)
        showMessageBox("Axis minimum value has to be lower than maximum!", wxOK | wxICON_EXCLAMATION);
    else
        ePropertyWindow::onOK();
}

void eAxisPropertyDialog::onCancel()
{
    // Restores just the three settings that this dialog changes, so that anything else that
    // changed in the axis meanwhile is kept.
    m_axis.autoscale = m_saved.autoscale;
    m_axis.min = m_saved.min;
    m_axis.max = m_saved.max;
    ePropertyWindow::onCancel();
}
