// The memory report: how much of the configuration image's variable-length storage the project's elements use.
#pragma once

#include <wx/dialog.h>

#include <vector>

class wxListCtrl;

struct eMemoryReportRow
{
    wxString name;
    wxString count;
    wxString maxCount;
    wxString elementSize;
    bool heading = false;
};

// "ELEMENTS:", one row per enabled element kind, the enumeration items, then "BUFFERS:" and "Universal buffer".
std::vector<eMemoryReportRow> memoryReportRows(bool withElementSize);

// The dialog's layout: a report list above an OK button.
class eMemoryReportDialogBase : public wxDialog
{
public:
    eMemoryReportDialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                            const wxSize& size, long style);

protected:
    wxListCtrl* listCtrl = nullptr;
    wxButton* button = nullptr;
};

class eMemoryReportDialog : public eMemoryReportDialogBase
{
public:
    explicit eMemoryReportDialog(wxWindow* parent);

    wxListCtrl* list() const { return listCtrl; }

private:
    void fillList();

    // The element size column is for package builders; that build is off in this product.
    bool showElementSize = false;
};
