// The bins wizard: asks how the bins of one axis are to be generated, and checks the answers. It changes no table.
#pragma once

#include "UI/Properties/PropertyWindow.h"
#include "UI/Tables/BinsRecipe.h"

class eAxisChannelWindow : public ePropertyWindow
{
public:
    eAxisChannelWindow(wxWindow* parent, const eMapTable& table, eAxis axis, int maxBins);

    eBinsRecipe recipe() const;
    void onPropertyChanged(ePropertyItem* item) override;

protected:
    void onOK() override;
    int defaultLabelWidth() const override { return 120; }

private:
    struct eRefusal
    {
        wxString message;
        const ePropertyItem* item;
    };

    void addItems();
    void applyChannelLimits();
    void showRows();
    void markFaults();
    std::optional<eRefusal> findRefusal() const;
    bool hasChannel() const;

    const eMapTable& m_table;
    eAxis m_axis;
    int m_maxBins;

    eBinsRecipe m_recipe;
    // What the rows edit of the recipe in another type.
    int m_hasAxis;
    int m_channel;
    int m_spacing = 0;

    ePropertyItem m_tableTypeItem;
    ePropertyItem m_channelItem;
    ePropertyItem m_minItem;
    ePropertyItem m_maxItem;
    ePropertyItem m_spacingItem;
    ePropertyItem m_stepItem;
    ePropertyItem m_binsItem;
};
