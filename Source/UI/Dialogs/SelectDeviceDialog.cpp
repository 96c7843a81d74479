/*
 * Shows the connected devices in a table and gives back the position of the chosen one. The rows
 * are filled once, while the dialog is constructed, in the order of the communication manager's
 * device table, so a row number is also an index into that table. This holds only while the table
 * stays as it is, which is why the pause is created before the dialog and ends after it.
 */
#include "UI/Dialogs/SelectDeviceDialog.h"

#include "Common/Product.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Core/Communication.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace
{
// Frame 3 is read as the user page and frames 4 to 7 as the text page.
constexpr size_t userPageFrame = 3;
constexpr size_t frameCount = 8;
constexpr int border = 5;

struct eColumn
{
    const char* heading;
    int width; // The user can drag open a column of no width.
};

// Must keep the order and the number of the texts that rowTexts returns: they are matched by
// position alone, ten of each.
constexpr eColumn columns[] = {
    {"", 0},     {"ID", 40},          {"Device name", 170},      {"FW", 80},           {"CRC", 0}, {"Device type", 100},
    {"SN", 143}, {"Processor ID", 0}, {"Last text page hex", 0}, {"User page hex", 0},
};

std::vector<wxString> rowTexts(const eConnectedDevice& device, size_t index)
{
    const eVersionFrame version = device.getVersion();
    debugTrace("fw: %i, bl: %i, crc: 0x%04X, f=%i, ds=%i\n", version.firmwareVersion, version.bootloaderVersion,
               version.firmwareCrc, version.flags, static_cast<int>(version.dataState));

    std::vector<wxString> textPage;
    for (size_t frame = userPageFrame + 1; frame < frameCount; ++frame)
        textPage.push_back(formatFrameBytes(device.getFrame(frame)));

    // The last digit of the firmware version is its minor part: 83 reads "8.3". A unit in its
    // bootloader shows "BL" and the bootloader's version instead. The ID counts from 1, while the
    // index counts from 0.
    return {
        "LABEL",
        wxString::Format("%zu", index + 1),
        device.getDeviceName(),
        device.isInBootloader() ? wxString::Format("BL%u", version.bootloaderVersion)
                                : wxString::Format("%u.%u", version.firmwareVersion / 10, version.firmwareVersion % 10),
        wxString::Format("0x%4X", version.firmwareCrc),
        theProductName,
        device.getSerialNumberText(),
        device.getProcessorId(),
        joinStrings(textPage, " | "),
        formatFrameBytes(device.getFrame(userPageFrame)),
    };
}

class eSelectDeviceDialog : public wxDialog
{
public:
    explicit eSelectDeviceDialog(wxWindow* parent)
        : wxDialog{parent, wxID_ANY, "Device selector", wxDefaultPosition, {545, 356}},
          m_list{new wxListView{this, wxID_ANY, wxDefaultPosition, {535, 260}, wxLC_REPORT | wxLC_SINGLE_SEL}}
    {
        SetIcon(theIconLibrary->getIcon("log"));
        bindDialogHelp(this, eHelpTopic::deviceSelector);
        // The columns come before the rows, because a text can only be set in a column that
        // exists.
        for (const eColumn& column : columns)
            m_list->AppendColumn(column.heading, wxLIST_FORMAT_LEFT, static_cast<int>(column.width * uiScaleX));
        applyThemeColours(m_list);
        fillDeviceList();

        auto* sizer = new wxBoxSizer{wxVERTICAL};
        sizer->Add(m_list, wxSizerFlags{1}.Expand().Border(wxALL, border));
        sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), wxSizerFlags{}.Expand().Border(wxALL, border));
        SetSizer(sizer);
        scaleDialogLayout(this);

        // A double click or Enter on a row confirms it, as OK does.
        m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { EndModal(wxID_OK); });
        m_list->SetFocus();
    }

    // Gives -1 when no row is selected.
    long selectedRow() const { return m_list->GetFirstSelected(); }

private:
    void fillDeviceList()
    {
        const std::vector<eConnectedDevice>& devices = theCommManager->getDevices();
        for (size_t index = 0; index < devices.size(); ++index)
        {
            // Appends an empty row, whose first column is then filled with the others. The list
            // does not sort, so the new row's number equals the device's index.
            const long row = m_list->InsertItem(m_list->GetItemCount(), wxString{});
            int column = 0;
            for (const wxString& text : rowTexts(devices[index], index))
                m_list->SetItem(row, column++, text);
        }
    }

    wxListView* m_list;
};
} // namespace

std::optional<size_t> showDeviceSelector(wxWindow* parent)
{
    // A new enumeration would give the rows to other units.
    const eAutoConnectPause pause{theCommManager->state()};
    eSelectDeviceDialog dialog{parent};
    // OK without a selected row counts as a cancel.
    if (dialog.ShowModal() != wxID_OK || dialog.selectedRow() < 0)
        return std::nullopt;
    // Not negative here, so the conversion to an unsigned index keeps the value.
    return dialog.selectedRow();
}
