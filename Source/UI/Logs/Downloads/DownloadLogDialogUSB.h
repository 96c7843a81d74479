#pragma once

#include "UI/Logs/Downloads/DownloadLogDialogBase.h"
#include "UI/Logs/Downloads/DriveLogs.h"

// Lists the logs on a flash drive that is plugged into this computer.
class eDownloadLogDialogUSB : public eDownloadLogDialogBase
{
public:
    explicit eDownloadLogDialogUSB(wxWindow* parent);

private:
    wxString fetchLog(int row) override { return m_logs.at(row).path; }
    void addColumns();
    void refreshList();

    std::vector<eDriveLog> m_logs;
};

// Lets the user pick one of them, and loads it.
void showUsbLogDownloadDialog(wxWindow* parent);
