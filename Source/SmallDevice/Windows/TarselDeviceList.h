// The small-device window's list of devices and keypads and the commands on its rows: "&Refresh", the activation of a
// row by a double click, the comment, the manual, the upgrade and the mounting of a project. Each shows what the
// session then offers for the active row, in the list's buttons and in the variables' view.
#pragma once

#include "SmallDevice/Windows/TarselVariables.h"

#include <functional>
#include <memory>

class wxImageList;

class eTSDeviceListView final : public eITSActiveRow
{
public:
    // `titlesChanged` shows the window's title and bit rate again.
    eTSDeviceListView(wxWindow& window, eTSDeviceSession& session, eTSCommandControls& controls,
                      eTSVariablesView& variables, std::function<void()> titlesChanged);
    ~eTSDeviceListView() override;

    void addCommands();
    // The list and its buttons on `page`; returns their sizer.
    wxSizer* build(wxWindow* page);
    // Offline the devices are not asked again.
    void disableRefresh();
    // The rows from the session's, with the active one selected and what it offers shown.
    void fill();

    bool deviceChosen() const override;
    void showActiveRowInfo() override;
    void refillRows() override { fill(); }

private:
    // Every row's texts anew.
    void listRows();
    void setRowTexts(size_t row);
    // The columns of a device's row that an activation or an upgrade changes, from the device model.
    void updateRowTexts(size_t row);
    void fitColumns();
    void applyActivation(const eTSActivation& activation);
    void activateRow(int row);
    void onRefresh();
    void onSetComment();
    void onUpgrade();
    void onMountFile();
    void onMountServer();
    void mountDeviceFile(const wxString& path);

    wxWindow& m_window;
    eTSDeviceSession& m_session;
    eTSCommandControls& m_controls;
    eTSVariablesView& m_variables;
    std::function<void()> m_titlesChanged;
    // The controls, which their page owns.
    wxListCtrl* m_listCtrlDevices = nullptr;
    std::unique_ptr<wxImageList> m_imageList; // The active row's mark; the list does not own it.
    wxButton *m_buttonRefresh = nullptr, *m_buttonSetComment = nullptr, *m_buttonUserManual = nullptr,
             *m_buttonUpgrade = nullptr, *m_buttonMore = nullptr;
};
