#include "UI/CanFiles/ImportDbcDialog.h"

#include "Common/Prompter.h"
#include "Common/SettingsStore.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Platform/Process.h"
#include "UI/CanFiles/ImportTreeView.h"
#include "UI/CanFiles/UnitRuleDialogs.h"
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
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int border = 5;
constexpr int minListHeight = 200;
constexpr const char* lastUnitMapPath = "lastUnitMapPath";
constexpr const char* dialogSizeSetting = "dbcImportDialogSize";
constexpr const char* unitMapWildcard = "Unit Mappings file (*.unitmap)|*.unitmap";

constexpr size_t signalNameColumn = 0;
constexpr size_t channelNameColumn = 1;
constexpr size_t dbcUnitColumn = 2;
constexpr size_t channelUnitColumn = 3;

bool hasWarning(const eImportTreeInput& input)
{
    return input.warnings[channelNameColumn] || input.warnings[dbcUnitColumn];
}

void traceSignals(const eDbcConverter& dbc)
{
    if (!isTraceWanted())
        return;
    for (const eDbcMessage& message : dbc.messages)
        for (const eDbcSignal& signal : message.signals)
            debugTrace("  count=%-2i at pos=%-2i:  f=%6.2f, o=%6.2f ---- %50ls\n", int{signal.bitCount},
                       int{signal.startBit}, signal.factor, signal.offset, signal.name());
}

// One input a row, with the texts that the list searches; it shows those of the rows (dbcTexts).
std::vector<eImportTreeInput> treeInputs(const eDbcImport& import)
{
    std::vector<eImportTreeInput> inputs;
    inputs.reserve(import.rows().size());
    for (const eDbcRow& row : import.rows())
    {
        eImportTreeInput& input = inputs.emplace_back();
        input.group = row.message;
        // As the frame will be known in the project: its identifier, then the message's name.
        if (inputs.size() == 1 || inputs[inputs.size() - 2].group != input.group)
            input.groupLabel = formatCanId(row.dbcMessage->id) + ": " + row.messageName();
        input.warnings[channelNameColumn] = row.nameDiffers();
        input.warnings[dbcUnitColumn] = !row.unitResolved();
        input.searched = {row.signalName(), row.dbcUnit()};
        input.checked = row.checked;
    }
    return inputs;
}

// The texts of a row's columns: its signal name, channel name, DBC unit and channel unit.
eImportTree::eTextSource dbcTexts(const eDbcImport& import)
{
    return [&import](size_t input, size_t column) {
        const eDbcRow& row = import.rows().at(input);
        switch (column)
        {
        case signalNameColumn: return row.signalName();
        case channelNameColumn: return row.channelName();
        case dbcUnitColumn: return row.dbcUnit();
        case channelUnitColumn: return row.channelUnit();
        default: return wxString{};
        }
    };
}
}

eImportDbcDialog::eImportDbcDialog(wxWindow* parent, const wxString& title) : eImportDbcDialogBase{parent, title}
{
    m_loadUnitMap->Bind(wxEVT_BUTTON, &eImportDbcDialog::OnLoadUnitMap, this);
    m_clearUnitMap->Bind(wxEVT_BUTTON, &eImportDbcDialog::OnClearUnitMap, this);
    m_warningsOnly->Bind(wxEVT_CHECKBOX, &eImportDbcDialog::OnShowWarningsOnly, this);
    m_addUnit->Bind(wxEVT_BUTTON, &eImportDbcDialog::OnAddUnit, this);
    m_allUnits->Bind(wxEVT_BUTTON, &eImportDbcDialog::OnAllUnits, this);
    SetIcon(theIconLibrary->getIcon("strell_canxFile"));
    bindDialogHelp(this, eHelpTopic::dbcImport);
    // The list takes the place that the layout keeps for it.
    m_view =
        new eImportTreeView{this,
                            m_tree,
                            {{"DBC signal name", 200}, {"Channel name", 200}, {"DBC unit", 100}, {"Channel unit", 100}},
                            true};
    m_view->SetMinSize({-1, minListHeight});
    m_listRow->Replace(m_listPlaceholder, m_view);
    m_listRow->GetItem(m_view)->SetFlag(wxEXPAND | wxLEFT);
    m_listRow->GetItem(m_view)->SetBorder(border);
    m_listPlaceholder->Hide();
    m_view->MoveAfterInTabOrder(m_filter);
    m_view->onChecked = [this] { OnItemChecked(); };
    m_view->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &eImportDbcDialog::OnSelectionChanged, this);
    m_view->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &eImportDbcDialog::OnItemActivated, this);

    SetDefaultItem(m_ok);
    m_unitMapPath->Disable();
    scaleDialogLayout(this);
    Layout();
    updateAddUnit();
    updateOkButton();
    m_bus->SetFocus();
}

eImportDbcDialog::~eImportDbcDialog()
{
    // The list raises a change of selection as it goes, when this part of the dialog is gone already.
    m_view->Unbind(wxEVT_DATAVIEW_SELECTION_CHANGED, &eImportDbcDialog::OnSelectionChanged, this);
    m_view->Unbind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &eImportDbcDialog::OnItemActivated, this);
    // A file of thousands of signals takes a while to free: its rows and list go on a thread of their own, and the
    // window closes at once. The list's view asks nothing of the emptied list while it is destroyed.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    detachExchange(std::thread{[import = std::move(m_import), tree = std::move(m_tree), ended]() mutable {
                       setThreadName("free");
                       import.reset();
                       tree = {};
                       returnFreeMemory();
                       *ended = true;
                   }},
                   ended);
}

void eImportDbcDialog::fitToContent()
{
    const int limit = getClientAreaLimit().x;
    const int columns = m_view->fitColumnsToTexts(limit / 2);
    if (restoreDialogSize(this, dialogSizeSetting))
        return;
    const int others = GetClientSize().x - m_view->GetSize().x;
    setClampedSizeCentred(this, std::max(GetClientSize().x, columns + others), GetClientSize().y);
}

void eImportDbcDialog::EndModal(int code)
{
    storeDialogSize(this, dialogSizeSetting);
    eImportDbcDialogBase::EndModal(code);
}

void eImportDbcDialog::OnFilterText(wxCommandEvent&)
{
    fillTree();
}

void eImportDbcDialog::OnFilterEnter(wxCommandEvent&)
{
    fillTree();
}

void eImportDbcDialog::OnLoadUnitMap(wxCommandEvent&)
{
    loadUnitMap();
}

void eImportDbcDialog::OnClearUnitMap(wxCommandEvent&)
{
    clearUnitMap();
}

void eImportDbcDialog::OnShowFrames(wxCommandEvent&)
{
    fillTree();
}

void eImportDbcDialog::OnShowWarningsOnly(wxCommandEvent&)
{
    fillTree();
}

void eImportDbcDialog::OnAddUnit(wxCommandEvent&)
{
    addUnit();
}

void eImportDbcDialog::OnAllUnits(wxCommandEvent&)
{
    allUnits();
}

void eImportDbcDialog::OnSelectAll(wxCommandEvent&)
{
    selectAll(true);
}

void eImportDbcDialog::OnSelectNone(wxCommandEvent&)
{
    selectAll(false);
}

void eImportDbcDialog::OnOK(wxCommandEvent&)
{
    if (saveUnitMapIfChanged())
        EndModal(wxID_OK);
}

void eImportDbcDialog::OnSelectionChanged(wxDataViewEvent&)
{
    updateAddUnit();
}

void eImportDbcDialog::OnItemActivated(wxDataViewEvent& event)
{
    addRuleFor(m_view->nodeOf(event.GetItem()));
}

void eImportDbcDialog::OnItemChecked()
{
    updateOkButton();
}

bool eImportDbcDialog::loadDbc(const wxString& path)
{
    m_path = path;
    // The unit mapping file first: it is small, and a failure to load it is told here.
    const wxString mapPath = theSettingsStore->read(lastUnitMapPath);
    m_unitMapPath->Clear();
    if (!mapPath.empty() && wxFileName::FileExists(mapPath))
    {
        if (m_unitMap.load(mapPath))
            m_unitMapPath->SetValue(mapPath);
        else
            showMessageBox(m_unitMap.failure, wxOK | wxICON_ERROR);
    }

    // A car's whole bus is thousands of signals, and a file may be of any size: it is read, and its list built, on a
    // thread of its own. The list's window takes the result only once it is whole. The project stays as it is
    // meanwhile: the progress keeps the user's input out, and the import's command keeps the link from connecting.
    wxString failure;
    std::unique_ptr<eDbcImport> import;
    eImportTree tree;
    const bool grouped = m_showFrames->GetValue();
    const bool warningsOnly = m_warningsOnly->GetValue();
    const wxString filter = m_filter->GetValue();
    const bool done = runBehindProgress(GetTitle(), "Reading " + wxFileName{path}.GetFullName() + "...",
                                        [&](eWorkProgress& progress) {
                                            eDbcConverter dbc;
                                            if (!dbc.loadDbcFile(path))
                                            {
                                                failure = dbc.failure;
                                                return;
                                            }
                                            progress.setDone(0.3);
                                            if (progress.cancelled())
                                                return;
                                            traceSignals(dbc);
                                            import = std::make_unique<eDbcImport>(std::move(dbc));
                                            progress.setDone(0.6);
                                            if (progress.cancelled())
                                                return;
                                            import->translateUnits(m_unitMap);
                                            tree.setTextSource(dbcTexts(*import));
                                            tree.setInputs(treeInputs(*import));
                                            tree.releaseSearched();
                                            progress.setDone(0.9);
                                            tree.setWarningsOnly(warningsOnly, hasWarning);
                                            tree.setShown(grouped, warningsOnly, filter);
                                            progress.setDone(1);
                                        });
    if (!done)
        return false;
    if (!failure.empty())
    {
        showMessageBox(failure, wxOK | wxICON_ERROR);
        return false;
    }
    m_import = std::move(import);
    m_tree = std::move(tree);
    // The reader's and the list's passing lists were freed on the worker.
    returnFreeMemory();
    if (!m_import->leftOut().empty())
        showMessageBox(leftOutText(m_import->leftOut()), wxOK | wxICON_WARNING);
    if (m_tree.inputs().empty())
    {
        showMessageBox(nothingToImportText(path), wxOK | wxICON_WARNING);
        return false;
    }
    m_view->refill();
    updateAddUnit();
    updateOkButton();
    return true;
}

void eImportDbcDialog::translateUnits()
{
    // A rule changes only the channel units and which units resolve: the names, their order and what the filter
    // searches stay, so that a file of 200,000 signals is not listed anew. The ticks live in the tree meanwhile.
    m_import->translateUnits(m_unitMap);
    for (size_t i = 0; i < m_tree.inputs().size(); ++i)
        m_tree.inputs()[i].warnings[dbcUnitColumn] = !m_import->rows()[i].unitResolved();
    m_tree.columnChanged(channelUnitColumn);
    fillTree();
}

void eImportDbcDialog::fillTree()
{
    m_tree.setShown(m_showFrames->GetValue(), m_warningsOnly->GetValue(), m_filter->GetValue());
    m_view->refill();
    updateAddUnit();
    updateOkButton();
}

void eImportDbcDialog::setFilter(const wxString& text)
{
    // As typing does: the box takes in or gives up only the characters at its end that differ, and lays its text out
    // once; its change of text refills the list.
    const wxString shown = m_filter->GetValue();
    if (text.length() > shown.length() && text.StartsWith(shown))
        m_filter->AppendText(text.Mid(shown.length()));
    else if (text.length() < shown.length() && shown.StartsWith(text))
        m_filter->Remove(static_cast<long>(text.length()), static_cast<long>(shown.length()));
    else
    {
        m_filter->ChangeValue(text);
        fillTree();
    }
}

void eImportDbcDialog::setShowFrames(bool show)
{
    m_showFrames->SetValue(show);
    fillTree();
}

void eImportDbcDialog::setWarningsOnly(bool only)
{
    m_warningsOnly->SetValue(only);
    fillTree();
}

void eImportDbcDialog::selectAll(bool checked)
{
    m_tree.setAllChecked(checked);
    m_view->refreshChecks();
    updateOkButton();
}

bool eImportDbcDialog::isOkEnabled() const
{
    return m_ok->IsEnabled();
}

bool eImportDbcDialog::isAddUnitEnabled() const
{
    return m_addUnit->IsEnabled();
}

void eImportDbcDialog::updateOkButton()
{
    m_ok->Enable(m_tree.anyChecked());
}

void eImportDbcDialog::updateAddUnit()
{
    const std::vector<int> nodes = m_view->selectedNodes();
    bool enable = false;
    if (!nodes.empty() && !m_tree.nodes()[static_cast<size_t>(nodes.front())].isGroup)
        enable = m_tree.shownInput(nodes.front()).warnings[dbcUnitColumn];
    m_addUnit->Enable(enable);
}

void eImportDbcDialog::addUnit()
{
    const std::vector<int> nodes = m_view->selectedNodes();
    if (!nodes.empty())
        addRuleFor(nodes.front());
    updateAddUnit();
}

void eImportDbcDialog::addRuleFor(int node)
{
    if (node < 0 || m_tree.nodes()[static_cast<size_t>(node)].isGroup)
        return;
    const size_t input = m_tree.shownInputIndex(node);
    const eDbcRow& row = m_import->rows().at(input);
    if (row.unitResolved())
        return;
    eDbcEditRuleDialog dialog{this, "New unit mapping"};
    dialog.initNewRule(row.dbcUnit());
    if (dialog.ShowModal() == wxID_OK)
    {
        eUnitMapRule rule{.from = {}, .to = {}, .caseSensitive = false, .scale = 1.0, .offset = 0.0};
        dialog.storeRule(rule);
        m_unitMap.addRule(rule);
        translateUnits();
    }
    updateAddUnit();
}

void eImportDbcDialog::allUnits()
{
    eDbcAllRulesDialog dialog{this, m_unitMap};
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_unitMap = dialog.unitMap;
    showUnitMapPath();
    translateUnits();
}

void eImportDbcDialog::showUnitMapPath()
{
    m_unitMapPath->SetValue(m_unitMap.path());
}

void eImportDbcDialog::loadUnitMap()
{
    if (!saveUnitMapIfChanged())
        return;
    const auto path = thePrompter->askFileToOpen({"Load Unit Mappings file", unitMapWildcard, {}, m_unitMap.path()});
    if (!path)
        return;
    if (m_unitMap.load(*path))
        theSettingsStore->write(lastUnitMapPath, *path);
    else
        showMessageBox(m_unitMap.failure, wxOK | wxICON_ERROR);
    // A failed load leaves an empty map: the field and the rows show that too.
    showUnitMapPath();
    translateUnits();
}

void eImportDbcDialog::clearUnitMap()
{
    if (!saveUnitMapIfChanged())
        return;
    m_unitMap.clear();
    showUnitMapPath();
    translateUnits();
}

bool eImportDbcDialog::saveUnitMapIfChanged()
{
    if (!m_unitMap.isModified())
        return true;
    if (showMessageBox("Unit mapping file has been changed.\nDo you want to save it?", wxYES_NO | wxICON_QUESTION) !=
        wxYES)
        return true;
    // The dialog opens in the folder of the map, or of the DBC file for a new one.
    const wxString folder = wxFileName{m_unitMap.path().empty() ? m_path : m_unitMap.path()}.GetPath();
    const auto path = thePrompter->askFileToSave({"Save Unit Mappings file", unitMapWildcard, folder, {}});
    if (!path)
        return false;
    if (!m_unitMap.save(*path))
    {
        showMessageBox(m_unitMap.failure, wxOK | wxICON_ERROR);
        return false;
    }
    theSettingsStore->write(lastUnitMapPath, *path);
    showUnitMapPath();
    return true;
}

int eImportDbcDialog::buildReceiveFrames()
{
    for (size_t i = 0; i < m_tree.inputs().size(); ++i)
        m_import->rows()[i].checked = m_tree.inputs()[i].checked;
    // Thousands of frames are built and merged on a thread of their own, reading the image, which stays as it is
    // meanwhile; only applying the result to the image is left to this thread. Cancel imports nothing.
    const auto bus = static_cast<uint8_t>(std::max(0, m_bus->GetSelection()));
    eDbcMerge merge;
    if (!runBehindProgress(GetTitle(), "Building the received frames...",
                           [&](eWorkProgress&) { merge = mergeDbcRows(*m_import, bus); }))
        return -1;
    const eImportOutcome outcome = applyDbcMerge(std::move(merge), std::make_unique<eFunctionUndoObj>());
    for (const wxString& message : outcome.messages)
        showMessageBox(message, wxOK | (outcome.applied ? wxICON_WARNING : wxICON_ERROR));
    return outcome.applied ? 0 : -1;
}

int runImportDbcDialog(const wxString& path, wxWindow* parent)
{
    eImportDbcDialog dialog{parent, "Import DBC file: " + path};
    if (!dialog.loadDbc(path))
        return -1;
    dialog.fitToContent();
    if (dialog.ShowModal() != wxID_OK)
        return -1;
    return dialog.buildReceiveFrames();
}

int importDbcFile(const wxString& path)
{
    return runImportDbcDialog(path, defaultDialogParent());
}
