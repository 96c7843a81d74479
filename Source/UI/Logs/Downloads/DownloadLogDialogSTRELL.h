#pragma once

#include "UI/Logs/Downloads/DownloadLogDialogBase.h"

class eReceiveLogMode;
class wxCheckBox;

// Lists, downloads and erases the logs in the internal memory of a STRELL-L power distribution module.
class eDownloadLogDialogSTRELL : public eDownloadLogDialogBase
{
public:
    static constexpr int downloadId = 1000;
    static constexpr int downloadBinId = 1002;

    eDownloadLogDialogSTRELL(wxWindow* parent, eReceiveLogMode& device);

    // Fills the list. False, after telling the user why, when the device is not ready.
    bool readDirectory();

private:
    wxString fetchLog(int row) override { return downloadLog(row, false); }
    wxString downloadLog(int row, bool rawBlocks);
    void downloadSelected(bool rawBlocks);
    void onEraseAll();
    void endIfDisconnected();

    eReceiveLogMode& m_device;
    wxCheckBox* m_compressionCheck;
};

// The whole command, for the products whose devices have such a memory.
void downloadInternalLogs(wxWindow* parent);
