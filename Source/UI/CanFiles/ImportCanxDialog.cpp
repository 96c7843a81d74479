/*
 * Carries a CANX import from the file to the project, with the dialog for the user's choice in
 * between. loadCANXFile reads the file and builds the list on a worker, shows the dialog, merges
 * the choice on a worker again and applies the result on the calling thread. The dialog keeps the
 * ticks in its own tree until storeChoice copies them out, so Cancel leaves the choice as it was.
 * A change of what is shown goes through fillTree, a change of ticks through updateOkButton.
 */
#include "UI/CanFiles/ImportCanxDialog.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "UI/CanFiles/ImportTreeView.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Panes/FunctionUndoObj.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/WorkBehindProgress.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int minListHeight = 200;
constexpr int minColumnWidth = 300;
// The largest 29-bit identifier, 2^29 - 1.
constexpr int maxCanxExtendedId = 0x1FFFFFFF;

// Makes one row for each input, in the import's order; storeChoice relies on that order to match
// the ticks by index.
std::vector<eImportTreeInput> canxInputs(const eCanxImport& import)
{
    std::vector<eImportTreeInput> inputs;
    inputs.reserve(import.inputs().size());
    for (const eCanxInput& input : import.inputs())
    {
        const eCanxReadChannel& channel = import.channel(input);
        eImportTreeInput& row = inputs.emplace_back();
        // The message goes above the low 16 bits and the frame into them: message 2 with frame 3
        // gives 0x20003. The mask keeps a larger or negative frame out of the message's part.
        row.group = input.mob << 16 | (input.frame & 0xFFFF);
        row.groupLabel = import.frameLabel(input);
        row.name = channel.id;
        row.texts = {channel.id};
        // The details are searched although the list has no column for them.
        row.searched = {channel.id, channel.details};
        row.checked = input.checked;
    }
    return inputs;
}

} // namespace

// The dialog keeps a reference to the choice, which must outlive it, and takes the tree over.
eImportCANXDialog::eImportCANXDialog(wxWindow* parent, const wxString& title, eCanxChoice& choice, eImportTree tree)
    : eImportCANXDialogBase{parent, title}, m_choice{choice}, m_tree{std::move(tree)}
{
    m_bus->Bind(wxEVT_CHOICE, &eImportCANXDialog::OnChoice, this);
    m_idType->Bind(wxEVT_CHOICE, &eImportCANXDialog::OnChoice, this);
    SetIcon(theIconLibrary->getIcon("strell_canxFile"));
    bindDialogHelp(this, eHelpTopic::canxImport);
    // Wide enough for an extended identifier in hexadecimal; attach then sets the range of the type.
    m_baseSpin->SetRange(0, maxCanxExtendedId);
    m_baseSpin->SetValue(maxCanxExtendedId);
    m_baseSpin->SetBase(16);
    m_baseSpin->SetMinSize({std::max(m_baseSpin->GetMinSize().x, m_baseSpin->GetBestSize().x), -1});

    // The list takes the place that the layout keeps for it.
    // A fixed width, wide enough for the names: a column that sized itself would measure every row of a file of
    // thousands.
    m_view = new eImportTreeView{this, m_tree, {{"Name", FromDIP(minColumnWidth)}}, false};
    m_view->fitColumnsToTexts(getClientAreaLimit().x / 2);
    m_view->SetMinSize({-1, minListHeight});
    m_view->copyText = [this] { return m_tree.shownNamesText(compareNamesEcuFirst); };
    m_view->onChecked = [this] { OnItemChecked(); };
    m_listSizer->Replace(m_listPlaceholder, m_view);
    m_listSizer->GetItem(m_view)->SetFlag(wxEXPAND);
    m_listSizer->GetItem(m_view)->SetProportion(1);
    // Replace only takes the placeholder out of the sizer; it stays a child of the dialog and
    // would still be drawn without this.
    m_listPlaceholder->Hide();
    SetDefaultItem(m_ok);

    setMobName(choice.import.mobName());
    m_name->Disable();
    setBaseId(choice.baseId);
    // The tab order follows creation, and the list was created after the layout's controls. The
    // filter has to be placed first, because the list is then placed after it.
    m_filter->MoveAfterInTabOrder(m_showFrames);
    m_view->MoveAfterInTabOrder(m_filter);

    scaleDialogLayout(this);
    Layout();
    fillTree();
    updateOkButton();
    m_bus->SetFocus();
}

void eImportCANXDialog::OnChoice(wxCommandEvent& event)
{
    // Both choices are bound here, but only the type affects the identifier; the bus is read when
    // getBus is called.
    if (event.GetEventObject() == m_idType)
        m_baseId.onTypeChanged();
}

void eImportCANXDialog::OnShowFrames(wxCommandEvent&)
{
    fillTree();
}

void eImportCANXDialog::OnFilterText(wxCommandEvent&)
{
    fillTree();
}

void eImportCANXDialog::OnFilterEnter(wxCommandEvent&)
{
    fillTree();
}

void eImportCANXDialog::OnSelectAll(wxCommandEvent&)
{
    selectAll(true);
}

void eImportCANXDialog::OnSelectNone(wxCommandEvent&)
{
    selectAll(false);
}

void eImportCANXDialog::OnOK(wxCommandEvent&)
{
    EndModal(wxID_OK);
}

void eImportCANXDialog::OnItemChecked()
{
    updateOkButton();
}

void eImportCANXDialog::fillTree()
{
    m_tree.setShown(m_showFrames->GetValue(), false, m_filter->GetValue());
    m_view->refill();
}

void eImportCANXDialog::setFilter(const wxString& text)
{
    // ChangeValue raises no text event, so the list is refilled by hand; SetValue would also run
    // OnFilterText and fill it twice.
    m_filter->ChangeValue(text);
    fillTree();
}

void eImportCANXDialog::setShowFrames(bool show)
{
    // Setting a check box from code raises no event either, hence the explicit refill.
    m_showFrames->SetValue(show);
    fillTree();
}

void eImportCANXDialog::selectAll(bool checked)
{
    m_tree.setAllChecked(checked);
    // Ticks don't change which rows are shown, so the checks are refreshed without a refill.
    m_view->refreshChecks();
    updateOkButton();
}

bool eImportCANXDialog::isOkEnabled() const
{
    return m_ok->IsEnabled();
}

void eImportCANXDialog::updateOkButton()
{
    m_ok->Enable(m_tree.anyChecked());
}

void eImportCANXDialog::storeChoice()
{
    for (size_t i = 0; i < m_tree.inputs().size(); ++i)
        m_choice.import.setChecked(i, m_tree.inputs()[i].checked);
    m_choice.baseId = getBaseId();
    m_choice.bus = getBus();
}

void eImportCANXDialog::setMobName(const wxString& name)
{
    m_name->SetValue(name);
}

void eImportCANXDialog::setBaseId(uint32_t id)
{
    m_baseId.attach(id, m_baseSpin, m_idType);
}

uint32_t eImportCANXDialog::getBaseId() const
{
    return m_baseId.getId();
}

uint8_t eImportCANXDialog::getBus() const
{
    // Without a selection GetSelection gives -1, which the cast would turn into 255; the maximum
    // makes it 0, the first bus.
    return static_cast<uint8_t>(std::max(0, m_bus->GetSelection()));
}

eImportTree canxTree(const eCanxImport& import)
{
    eImportTree tree;
    tree.setInputs(canxInputs(import));
    tree.setGrouped(false);
    return tree;
}

int loadCANXFile(const wxString& path)
{
    debugTrace("loadCANXFile begin\n");
    const wxString title = "Import CANX file: " + wxFileName{path}.GetFullName();
    // The project stays as it is while the work runs: the progress keeps the user's input out, and the import's
    // command keeps the link from connecting.
    std::optional<eCanxImport> import;
    // The worker only collects the failures; the message boxes are shown on this thread once it
    // has ended.
    std::vector<wxString> failures;
    eImportTree tree;
    if (!runBehindProgress(title, "Reading " + wxFileName{path}.GetFullName() + "...", [&](eWorkProgress& progress) {
            eCanxFile file = readCanxFile(path);
            if (!file.failures.empty())
            {
                failures = std::move(file.failures);
                return;
            }
            progress.setDone(0.7);
            // Leaving here, or after a failure above, keeps the import empty, which the check
            // below turns into -1.
            if (progress.cancelled())
                return;
            import.emplace(std::move(file));
            tree = canxTree(*import);
        }))
        return -1;
    for (const wxString& failure : failures)
        showMessageBox(failure, wxOK | wxICON_ERROR);
    if (!import)
        return -1;

    for (const wxString& warning : import->file().warnings)
        showMessageBox(warning, wxOK | wxICON_WARNING);
    if (import->inputs().empty())
    {
        showMessageBox(nothingToImportText(path), wxOK | wxICON_WARNING);
        return -1;
    }
    // The dialog starts with the file's first identifier as the base and with bus 0, CAN1.
    eCanxChoice choice{*import, import->firstCanId(), 0};
    {
        eImportCANXDialog dialog{defaultDialogParent(), title, choice, std::move(tree)};
        if (dialog.ShowModal() != wxID_OK)
            return -1;
        // This must run while the dialog exists, as it reads the bus and the identifier from the
        // controls. The block then destroys the dialog before the next progress opens.
        dialog.storeChoice();
    }
    if (!import->hasSelection())
        return -1;
    eCanxMerge merge;
    // Nothing has been applied to the project yet, so stopping here needs no undo.
    if (!runBehindProgress(title, "Building the received frames...",
                           [&](eWorkProgress&) { merge = mergeCanxChoice(choice); }))
        return -1;
    const eImportOutcome outcome = applyCanxMerge(std::move(merge), *import, std::make_unique<eFunctionUndoObj>());
    // The same messages count as warnings when the import went through and as errors when it
    // didn't.
    for (const wxString& message : outcome.messages)
        showMessageBox(message, wxOK | (outcome.applied ? wxICON_WARNING : wxICON_ERROR));
    debugTrace("loadCANXFile end\n");
    return outcome.lowest;
}
