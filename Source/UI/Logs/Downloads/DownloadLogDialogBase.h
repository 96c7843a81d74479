#pragma once

#include <wx/dialog.h>
#include <wx/listbase.h>

#include <vector>

class wxListCtrl;
class wxSizer;

// What the dialogs that list logs share: the list, and the Open button that ends the dialog with a file to load.
class eDownloadLogDialogBase : public wxDialog
{
public:
    // Shows the dialog. Returns the file that the user chose to open; empty for none.
    wxString chooseLog();

protected:
    eDownloadLogDialogBase(wxWindow* parent, const wxString& title);

    // The file that holds the log of a row; empty keeps the dialog open.
    virtual wxString fetchLog(int row) = 0;

    // A column grows with its heading and its texts.
    void addColumn(const wxString& heading, int width, wxListColumnFormat alignment = wxLIST_FORMAT_RIGHT);
    void setRows(const std::vector<std::vector<wxString>>& rows);

    // Below the Open button, after a gap when it starts a group.
    wxButton* addButton(wxWindowID id, const wxString& label, bool startsGroup = false);

    wxListCtrl* m_list;
    wxSizer* m_bottomRow; // Holds the OK button.

private:
    void onOpen();

    wxSizer* m_buttonColumn;
    std::vector<int> m_leastWidths;
    wxString m_chosenPath;
};

// Makes the file the current log, or says why not. Does nothing for an empty path.
void loadChosenLog(const wxString& path);
