// The list of a wizard page that offers the entries of a file server's folder: its columns, its rows and the entry
// of the selected row.
#pragma once

#include "SmallDevice/ServerListing.h"

#include <optional>
#include <wx/listctrl.h>

class wxButton;
class wxWizard;

struct eListingColumns
{
    bool numbered = false; // A hidden first column "Id" with the row's number.
    wxString dateTitle = "Date";
    bool dateRightAligned = false;
};

void addListingColumns(wxListCtrl& list, const eListingColumns& columns);

// One row for each of the entries named by `shown`, whose item data is the entry's index; the first row is selected.
void fillListingControl(wxListCtrl& list, const eListingColumns& columns, const std::vector<eTSServerEntry>& entries,
                        const std::vector<size_t>& shown);
// The same for all the entries.
void fillListingControl(wxListCtrl& list, const eListingColumns& columns, const std::vector<eTSServerEntry>& entries);

// The index of the selected row's entry.
std::optional<size_t> selectedListingEntry(const wxListCtrl& list);

// The wizard's Next button.
wxButton* wizardForwardButton(const wxWizard& wizard);
// Acts as a press of the Next button, when it is enabled: what a double click or Enter on a row does.
void pressWizardForward(const wxWizard& wizard);
