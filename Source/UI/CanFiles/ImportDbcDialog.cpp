#include "UI/CanFiles/ImportDbcDialog.h"

#include "Common/Prompter.h"
#include "Common/SettingsStore.h"
#include "Common/Trace.h"
#include "UI/CanFiles/ImportTreeView.h"
#include "UI/CanFiles/UnitRuleDialogs.h"
#include "UI/Elements/FunctionUndoObj.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int border = 5;
constexpr int labelWidth = 100;
constexpr int fieldWidth = 120;
constexpr const char* lastUnitMapPath = "lastUnitMapPath";
constexpr const char* unitMapWildcard = "Unit Mappings file (*.unitmap)|*.unitmap";

constexpr size_t channelNameColumn = 1;
constexpr size_t dbcUnitColumn = 2;

wxStaticText* label(wxWindow* parent, const wxString& text)
{
    // The designed width is a minimum: GTK's fonts are larger.
    auto* label = new wxStaticText{parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT};
    label->SetMinSize({std::max(labelWidth, label->GetBestSize().x), -1});
    return label;
}
}

eImportDbcDialog::eImportDbcDialog(wxWindow* parent, const wxString& title)
    : wxDialog{parent,     wxID_ANY,
               title,      wxDefaultPosition,
               {785, 788}, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL}
{
    SetIcon(theIconLibrary->getIcon("strell_canxFile"));
    auto* sizer = new wxBoxSizer{wxVERTICAL};

    // The name field of the layout is hidden: a DBC file names its messages itself.
    m_name = new wxTextCtrl{this, wxID_ANY, "mob_name", wxDefaultPosition, {fieldWidth, -1}};
    m_name->Hide();

    // Each label is made before its control, which follows it in the tab order.
    auto* busRow = new wxBoxSizer{wxHORIZONTAL};
    wxStaticText* busLabel = label(this, "CANbus:");
    m_bus = new wxChoice{this,
                         wxID_ANY,
                         wxDefaultPosition,
                         {fieldWidth, -1},
                         wxArrayString{2, std::array<wxString, 2>{"CAN1", "CAN2"}.data()}};
    m_bus->SetSelection(0);
    busRow->Add(busLabel, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    busRow->Add(m_bus, wxSizerFlags().CenterVertical());
    sizer->Add(busRow, wxSizerFlags().Border(wxALL, border));

    auto* mapRow = new wxBoxSizer{wxHORIZONTAL};
    wxStaticText* mapLabel = label(this, "Unit Mapping file:");
    m_unitMapPath = new wxTextCtrl{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER};
    auto* load = new wxButton{this, wxID_ANY, "Load..."};
    auto* clear = new wxButton{this, wxID_ANY, "Clear..."};
    mapRow->Add(mapLabel, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    mapRow->Add(m_unitMapPath, wxSizerFlags(1).CenterVertical().Border(wxRIGHT, border));
    mapRow->Add(load, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    mapRow->Add(clear, wxSizerFlags().CenterVertical());
    sizer->Add(mapRow, wxSizerFlags().Expand().Border(wxALL, border));
    sizer->Add(new wxStaticLine{this}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));

    auto* selectRow = new wxBoxSizer{wxHORIZONTAL};
    auto* select = new wxStaticText{this, wxID_ANY, "Select channels:"};
    select->SetFont(select->GetFont().Bold());
    selectRow->Add(select, wxSizerFlags().Border(wxRIGHT, border));
    auto* checks = new wxBoxSizer{wxVERTICAL};
    m_showFrames = new wxCheckBox{this, wxID_ANY, "&Show frames"};
    m_showFrames->SetValue(true);
    m_warningsOnly = new wxCheckBox{this, wxID_ANY, "Show &warnings only"};
    checks->Add(m_showFrames, wxSizerFlags().Border(wxBOTTOM, border));
    checks->Add(m_warningsOnly);
    selectRow->Add(checks);
    sizer->Add(selectRow, wxSizerFlags().Border(wxALL, border));

    auto* filterRow = new wxBoxSizer{wxHORIZONTAL};
    wxStaticText* filterLabel = label(this, "&Filter:");
    m_filter = new wxTextCtrl{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER};
    filterRow->Add(filterLabel, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    filterRow->Add(m_filter, wxSizerFlags(1).CenterVertical());
    sizer->Add(filterRow, wxSizerFlags().Expand().Border(wxALL, border));

    auto* listRow = new wxBoxSizer{wxHORIZONTAL};
    m_view =
        new eImportTreeView{this,
                            m_tree,
                            {{"DBC signal name", 200}, {"Channel name", 200}, {"DBC unit", 100}, {"Channel unit", 100}},
                            true};
    m_view->SetMinSize({-1, 200});
    m_view->onChecked = [this] { updateOkButton(); };
    listRow->Add(m_view, wxSizerFlags(1).Expand().Border(wxLEFT, border));
    auto* unitButtons = new wxBoxSizer{wxVERTICAL};
    m_addUnit = new wxButton{this, wxID_ANY, "Add unit"};
    auto* allUnits = new wxButton{this, wxID_ANY, "All units..."};
    unitButtons->Add(m_addUnit, wxSizerFlags().Expand());
    unitButtons->AddSpacer(50);
    unitButtons->Add(allUnits, wxSizerFlags().Expand());
    listRow->Add(unitButtons, wxSizerFlags().Border(wxLEFT | wxRIGHT, border));
    sizer->Add(listRow, wxSizerFlags(1).Expand());

    auto* selectButtons = new wxBoxSizer{wxHORIZONTAL};
    auto* all = new wxButton{this, wxID_ANY, "Select &all"};
    auto* none = new wxButton{this, wxID_ANY, "Select &none"};
    selectButtons->Add(all, wxSizerFlags().Border(wxRIGHT, border));
    selectButtons->Add(none);
    sizer->Add(selectButtons, wxSizerFlags().Border(wxALL, border));
    sizer->Add(new wxStaticLine{this}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border(wxALL, border));
    SetSizer(sizer);
    m_ok = static_cast<wxButton*>(FindWindow(wxID_OK));
    SetDefaultItem(m_ok);
    m_unitMapPath->Disable();
    m_view->MoveAfterInTabOrder(m_filter);

    m_showFrames->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { fillTree(); });
    m_warningsOnly->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { fillTree(); });
    m_filter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { fillTree(); });
    m_filter->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { fillTree(); });
    load->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLoadUnitMap(); });
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClearUnitMap(); });
    m_addUnit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddUnit(); });
    allUnits->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAllUnits(); });
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { selectAll(true); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { selectAll(false); });
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (saveUnitMapIfChanged())
            EndModal(wxID_OK);
    });
    m_view->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent&) { updateAddUnit(); });
    m_view->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED,
                 [this](wxDataViewEvent& event) { addRuleFor(m_view->nodeOf(event.GetItem())); });

    scaleDialogLayout(this);
    Layout();
    updateAddUnit();
    updateOkButton();
    m_bus->SetFocus();
}

bool eImportDbcDialog::loadDbc(const wxString& path)
{
    m_path = path;
    eDbcConverter dbc;
    if (!dbc.loadDbcFile(path))
    {
        showMessageBox(dbc.failure, wxOK | wxICON_ERROR);
        return false;
    }
    for (const wxString& sentence : dbc.leftOut)
        showMessageBox(sentence, wxOK | wxICON_WARNING);

    const wxString mapPath = theSettingsStore->read(lastUnitMapPath);
    m_unitMapPath->Clear();
    if (!mapPath.empty() && wxFileName::FileExists(mapPath))
    {
        if (m_unitMap.load(mapPath))
            m_unitMapPath->SetValue(mapPath);
        else
            showMessageBox(m_unitMap.failure, wxOK | wxICON_ERROR);
    }
    for (const eDbcMessage& message : dbc.messages)
        for (const eDbcSignal& signal : message.signals)
            debugTrace("  count=%-2i at pos=%-2i:  f=%6.2f, o=%6.2f ---- %50ls\n", int{signal.bitCount},
                       int{signal.startBit}, signal.factor, signal.offset, signal.name());
    m_import = std::make_unique<eDbcImport>(std::move(dbc));
    translateUnits();
    fillRows();
    return true;
}

void eImportDbcDialog::translateUnits()
{
    m_import->translateUnits(m_unitMap);
}

void eImportDbcDialog::fillRows()
{
    std::vector<eImportTreeInput> inputs;
    inputs.reserve(m_import->rows().size());
    for (const eDbcRow& row : m_import->rows())
    {
        eImportTreeInput& input = inputs.emplace_back();
        input.group = row.message;
        input.groupLabel = row.messageName();
        const wxString name = row.signalName();
        const wxString unit = row.dbcUnit();
        input.name = name;
        input.texts = {name, row.channelName(), unit, row.channelUnit()};
        input.warnings[channelNameColumn] = row.nameDiffers();
        input.warnings[dbcUnitColumn] = !row.unitResolved();
        input.searched = {name, unit};
        input.checked = row.checked;
    }
    // The ticks live in the tree while the dialog is open; a refill keeps them.
    for (size_t i = 0; i < inputs.size() && i < m_tree.inputs().size(); ++i)
        inputs[i].checked = m_tree.inputs()[i].checked;
    m_tree.setInputs(std::move(inputs));
    m_tree.setWarningsOnly(m_warningsOnly->GetValue(), [](const eImportTreeInput& input) {
        return input.warnings[channelNameColumn] || input.warnings[dbcUnitColumn];
    });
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
    m_filter->ChangeValue(text);
    fillTree();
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

void eImportDbcDialog::OnAddUnit()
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
    const size_t input = static_cast<size_t>(m_tree.nodes()[static_cast<size_t>(node)].inputs.back());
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
        fillRows();
    }
    updateAddUnit();
}

void eImportDbcDialog::OnAllUnits()
{
    eDbcAllRulesDialog dialog{this, m_unitMap};
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_unitMap = dialog.unitMap;
    showUnitMapPath();
    translateUnits();
    fillRows();
}

void eImportDbcDialog::showUnitMapPath()
{
    m_unitMapPath->SetValue(m_unitMap.path());
}

void eImportDbcDialog::OnLoadUnitMap()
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
    fillRows();
}

void eImportDbcDialog::OnClearUnitMap()
{
    if (!saveUnitMapIfChanged())
        return;
    m_unitMap.clear();
    showUnitMapPath();
    translateUnits();
    fillRows();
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
    const eImportOutcome outcome = importDbcRows(*m_import, static_cast<uint8_t>(std::max(0, m_bus->GetSelection())),
                                                 std::make_unique<eFunctionUndoObj>());
    for (const wxString& message : outcome.messages)
        showMessageBox(message, wxOK | (outcome.applied ? wxICON_WARNING : wxICON_ERROR));
    return outcome.applied ? 0 : -1;
}

int runImportDbcDialog(const wxString& path, wxWindow* parent)
{
    eImportDbcDialog dialog{parent, "Import DBC file: " + path};
    if (!dialog.loadDbc(path))
        return -1;
    if (dialog.ShowModal() != wxID_OK)
        return -1;
    return dialog.buildReceiveFrames();
}

int importDbcFile(const wxString& path)
{
    return runImportDbcDialog(path, defaultDialogParent());
}
