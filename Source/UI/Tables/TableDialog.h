// The editor of a table element. First the user names its channel and defines the axes; "Create" makes the empty
// table, whose cells are then filled in. All of it happens in a private copy, which OK hands to the element.
#pragma once

#include "Model/Tables/TableConfig.h"
#include "UI/Dialogs/SelectChannelController.h"
#include "UI/Panes/TimerUpdatable.h"
#include "UI/Properties/QuantityUnitHelper.h"
#include "UI/Tables/BinsRecipe.h"

#include "Common/Bytes.h"
#include "Common/Signal.h"

#include <wx/dialog.h>

class eTableGridCtrl;
class wxFlexGridSizer;
class wxSpinCtrl;
class wxSpinCtrlDouble;
class wxStaticText;
struct eElementEdit;

// The rows in which one axis is defined.
class eAxisControls : public eISelectChannelControllerListener
{
public:
    void create(wxWindow* parent, wxSizer* sizer, eAxis axis);
    void onChannelSelected(uint32_t reference, int cookie) override;

    // Nothing, after a message, when something is amiss. An optional axis without a channel has no bins.
    std::optional<eTableContentAxis> validate(bool optional);

private:
    wxSpinCtrlDouble* addSpin(wxSizer* row, const wxString& label, double value);
    eBinsRecipe recipe() const;
    void updateCount();
    std::nullopt_t refuse(const char* xMessage, const char* yMessage, wxWindow* culprit) const;

    eAxis m_axis = eAxis::x;
    eSelectChannelController m_controller;
    uint32_t m_channel = channelRef::undefined;
    wxWindow* m_parent = nullptr;
    wxTextCtrl* m_channelText = nullptr;
    wxSpinCtrlDouble* m_min = nullptr;
    wxSpinCtrlDouble* m_max = nullptr;
    wxSpinCtrlDouble* m_step = nullptr;
    wxStaticText* m_count = nullptr;
    wxSizer* m_rangeRow = nullptr;
};

class eTableDialog : public wxDialog, private eITimerUpdatable, private eMTableStorageHandler
{
public:
    eTableDialog(wxWindow* parent, eElementEdit& edit);
    ~eTableDialog() override;

    eTableGridCtrl& grid() const { return *m_grid; }

private:
    void loadElement();
    void createControls();
    wxSizer* createChannelRows();
    void showPhase();
    void fitPreview();
    void applyDecimalPlaces();
    void OnCreate(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    bool hasTable() const { return m_config.getColumns() > 0; }

    void onTimerUpdate() override;
    bool allocateTableBlock(int size) override;

    eElementEdit& m_edit;
    eBytes m_record;
    eScratchScope m_scratch;
    eMapTable m_table;
    eTableConfig m_config;

    eAxisControls m_xAxis;
    eAxisControls m_yAxis;
    eQuantityUnitHelper m_unit;
    wxTextCtrl* m_name = nullptr;
    wxSpinCtrl* m_decimalPlaces = nullptr;
    wxSizer* m_axesSection = nullptr;
    wxButton* m_createButton = nullptr;
    wxButton* m_okButton = nullptr;
    eTableGridCtrl* m_grid = nullptr;
    eSubscription m_gridResized;
};

// The element editor for "eTable".
bool editTableElement(eElementEdit& edit);
