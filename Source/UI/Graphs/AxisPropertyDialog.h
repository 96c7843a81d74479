#pragma once

#include "UI/Graphs/GraphRow.h"
#include "UI/Properties/PropertyItem.h"
#include "UI/Properties/PropertyWindow.h"

// Chooses between autoscale and a fixed range for an axis. The axis follows the edits at once, so that the graph shows
// them, and gets its old settings back unless the dialog ends with OK.
class eAxisPropertyDialog : public ePropertyWindow
{
public:
    eAxisPropertyDialog(wxWindow* parent, const wxString& title, eGraphAxis& axis);

    void onPropertyChanged(ePropertyItem* item) override;

protected:
    void onOK() override;
    void onCancel() override;

private:
    void enableRangeRows();

    eGraphAxis& m_axis;
    const eGraphAxis m_saved;
    int m_rangeMode;
    double m_minimum;
    double m_maximum;

    ePropertyItem m_unitRow;
    ePropertyItem m_modeRow;
    ePropertyItem m_minimumRow;
    ePropertyItem m_maximumRow;
};
