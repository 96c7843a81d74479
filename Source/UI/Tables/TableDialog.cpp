/*
 * Lets the user define a table element in two phases: first the axes are entered and Create builds
 * the table, then the grid edits its cells. The work happens in m_record, a buffer with room for
 * the largest table, which m_table describes and m_config presents to the grid; the element
 * receives the result only in OnOK. Each eAxisControls turns a channel, a range and a step into
 * bins, or tells the user why it cannot. A timer refreshes the grid while the dialog is open, so
 * the dialog has to sign off before its controls go.
 */
#include "UI/Tables/TableDialog.h"

#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Model/Channels/ChannelDef.h"
#include "Model/Elements/Adapter.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Image/UberItem.h"
#include "Model/Tables/TableMemory.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Dialogs/ToolBarHelper.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

namespace
{
// Create makes 2 to 20 bins for an axis; the grid's editor is allowed 21.
constexpr int minBins = 2;
constexpr int maxCreatedBins = 20;
constexpr int maxEditedBins = 21;
// Also sets the width of the count label, which is first created with this number.
constexpr int maxShownCount = 999;
constexpr double minStep = 1e-6;
constexpr int maxDecimalPlaces = 3;
constexpr int gap = 6;
constexpr int spinWidth = 130;

// A block's record: its length less this header, its state size, its type, its group, then the table.
constexpr int blockHeaderSize = uber::recordHeaderSize;
// The bytes before this one are rewritten on OK, while the group stays as it was loaded.
constexpr int groupByte = 5;

void addLabel(wxWindow* parent, wxSizer* sizer, const wxString& text, int leftBorder = 0)
{
    sizer->AddSpacer(leftBorder);
    sizer->Add(new wxStaticText{parent, wxID_ANY, text}, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
}

// Picks the decimals from the number of raw steps in one unit. Divider 10 with multiplier 1 gives
// 10 steps and one digit; divider 1 with multiplier 0.01 gives 100 steps and two digits. A
// multiplier above 1 counts as 1. With a single step the result is 0 whatever the channel's
// precision is; otherwise a precision other than 0 takes precedence over the steps.
int spinDigitsOf(const eChannelDef& channel)
{
    const int rawPerUnit = roundTo(channel.getDivider() / std::min(channel.getMultiplier(), 1.0));
    if (rawPerUnit == 1)
        return 0;
    if (channel.precision != 0)
        return channel.precision;
    return rawPerUnit == 10 ? 1 : rawPerUnit == 100 ? 2 : 3;
}
} // namespace

// Has to run before the other methods, which use the controls, the parent and the axis set here.
void eAxisControls::create(wxWindow* parent, wxSizer* sizer, eAxis axis)
{
    m_parent = parent;
    m_axis = axis;
    const bool isX = axis == eAxis::x;

    auto* channelRow = new wxBoxSizer{wxHORIZONTAL};
    addLabel(parent, channelRow, isX ? "Axis &X: channel:" : "Axis &Y: channel:");
    m_channelText = new wxTextCtrl{parent, wxID_ANY, {}, wxDefaultPosition, {2 * spinWidth, -1}};
    auto* chooser = new wxButton{parent, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT};
    channelRow->Add(m_channelText, 0, wxALIGN_CENTER_VERTICAL);
    channelRow->Add(chooser, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    if (!isX)
        addLabel(parent, channelRow, "(leave blank for 2D table)");

    m_rangeRow = new wxBoxSizer{wxHORIZONTAL};
    m_min = addSpin(m_rangeRow, "min:", 0);
    m_max = addSpin(m_rangeRow, "max:", 100);
    m_step = addSpin(m_rangeRow, "step:", 10);
    addLabel(parent, m_rangeRow, isX ? "columns:" : "rows:", 2 * gap);
    m_count = new wxStaticText{parent, wxID_ANY, intToString(maxShownCount)};
    m_count->SetFont(makeBoldFont(m_count->GetFont()));
    // Measured after the bold font is set and with the widest number, so the label keeps its width
    // as the count changes.
    m_count->SetMinSize(m_count->GetBestSize());
    m_rangeRow->Add(m_count, 0, wxALIGN_CENTER_VERTICAL);

    sizer->Add(channelRow, 0, wxTOP, 2 * gap);
    sizer->Add(m_rangeRow, 0, wxTOP, gap);
    m_controller.attach(parent, m_channelText, chooser, m_channel, this);
    // The reference equals the stored one, so this sets no limits; it only enables or disables the
    // row and shows the count.
    onChannelSelected(m_channel, 0);
}

// The range of 0 to 100 holds until a channel is selected, which brings its own limits.
wxSpinCtrlDouble* eAxisControls::addSpin(wxSizer* row, const wxString& label, double value)
{
    addLabel(m_parent, row, label, 2 * gap);
    auto* spin =
        new wxSpinCtrlDouble{m_parent, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, value};
    spin->SetMinSize(spin->GetSizeFromText("-00000.000"));
    spin->Bind(wxEVT_SPINCTRLDOUBLE, [this](wxCommandEvent&) { updateCount(); });
    // Typing updates the count as well, not just the arrows.
    spin->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { updateCount(); });
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    return spin;
}

void eAxisControls::onChannelSelected(uint32_t reference, int)
{
    const bool isChannel = reference != channelRef::undefined && !channelRef::isConstant(reference);
    // The sizer also holds spacers, which have no window to enable.
    for (const wxSizerItem* item : m_rangeRow->GetChildren())
        if (item->IsWindow())
            item->GetWindow()->Enable(isChannel);

    // The exchange stands first, so the new reference is stored even when it is a constant or
    // undefined. Selecting the same channel again leaves the limits alone.
    if (std::exchange(m_channel, reference) != reference && isChannel)
    {
        const eChannelDef& channel = axisChannelDef(reference);
        const bool isBit = channelRef::isBit(reference);
        const double low = isBit ? 0 : channel.fullScaleMin;
        const double high = isBit ? 1 : channel.fullScaleMax;
        m_min->SetRange(low, high);
        m_max->SetRange(low, high);
        // The step may span the whole range: limits of -40 and 120 allow a step of up to 160.
        m_step->SetRange(0, high - low);
        for (wxSpinCtrlDouble* spin : {m_min, m_max, m_step})
            spin->SetDigits(spinDigitsOf(channel));
    }
    updateCount();
}

eBinsRecipe eAxisControls::recipe() const
{
    eBinsRecipe recipe{m_channel, m_min->GetValue(), m_max->GetValue(), m_step->GetValue()};
    // Keeps a zero step and an empty or reversed range away from countSteps; count then stays at
    // its initial value.
    if (recipe.step >= minStep && recipe.max > recipe.min)
        recipe.count = countSteps(recipe.min, recipe.max, recipe.step);
    return recipe;
}

// The colour follows the limits for Create, and the number shown is capped so that a tiny step
// cannot outgrow the label.
void eAxisControls::updateCount()
{
    const int count = recipe().count;
    const bool valid = count >= minBins && count <= maxCreatedBins;
    m_count->SetForegroundColour(themeColour(valid ? eThemeColour::text : eThemeColour::error));
    m_count->SetLabel(intToString(std::min(count, maxShownCount)));
}

// Returns nullopt so that validate can show the message, move the focus and leave in one
// statement.
std::nullopt_t eAxisControls::refuse(const char* xMessage, const char* yMessage, wxWindow* culprit) const
{
    showMessageBox(m_axis == eAxis::x ? xMessage : yMessage);
    culprit->SetFocus();
    return std::nullopt;
}

// Has three outcomes: nullopt after a refusal, a default axis when the channel is undefined, or
// the finished bins. OnCreate needs the difference to tell a table without a Y axis from an error.
std::optional<eTableContentAxis> eAxisControls::validate(bool optional)
{
    bool ok = true;
    m_controller.validate(ok, optional);
    if (!ok)
        return std::nullopt;
    if (m_channel == channelRef::undefined)
        return eTableContentAxis{};

    constexpr const char* noBitAxes = "Bitfield requires firmware 48.0 or later.";
    const eBinsRecipe wanted = recipe();
    if (isBitAxisUnsupported(m_channel))
        return refuse(noBitAxes, noBitAxes, m_channelText);
    if (wanted.step <= minStep)
        return refuse("Please specify X step.", "Please specify Y step.", m_step);
    // Has to come before generate, which is then asked for 20 bins at most.
    if (wanted.count > maxCreatedBins)
        return refuse("Too many columns.", "Too many rows.", m_step);

    const eTableContentAxis bins = wanted.generate();
    if (!bins.isAscending())
        return refuse("Invalid X step.", "Invalid Y step.", m_step);
    if (wanted.count < minBins || !bins.isStorable())
        return refuse("Invalid X range.", "Invalid Y range.", m_min);
    return bins;
}

// m_record is sized once, for the most bins and the longest name, because m_scratch is given its
// address; a later resize could move the bytes away from it. The order of the calls matters too:
// the controls show what loadElement has read, applyDecimalPlaces and showPhase use the controls,
// and timer updates need the grid.
eTableDialog::eTableDialog(wxWindow* parent, eElementEdit& edit)
    : wxDialog{parent, wxID_ANY, edit.title}, m_edit{edit},
      m_record(blockHeaderSize +
               eMapTable::blockBytes(maxTableBins, maxTableBins, eStorageType::s16, maxTableNameBytes)),
      m_scratch{m_record.data()}
{
    m_table.id = m_table.name = "table";
    m_table.parseStorageType("s16");
    m_table.min = INT16_MIN;
    m_table.max = INT16_MAX;
    m_table.regionAddress = scratchAddress;
    m_table.blockOffset = blockHeaderSize;
    m_table.servedElsewhere = true;
    m_table.storageHandler = this;

    loadElement();
    m_config.setTable(&m_table, -1);
    createControls();
    applyDecimalPlaces();
    showPhase();
    CentreOnParent();
    theChildrenManager->addTimerUpdatable(this);
}

eTableDialog::~eTableDialog()
{
    // Goes first, since a timer update uses the grid that is destroyed below.
    theChildrenManager->removeTimerUpdatable(this);
    // The controls refer to members, which are gone by the time the base class would destroy them.
    m_grid->setConfig(nullptr);
    DestroyChildren();
}

// Fills m_record and m_table from the element's first item, which must exist. A new element has no
// table to read, so only its item is set up. A damaged table gets the length 0, so that its axes
// can be defined again.
void eTableDialog::loadElement()
{
    eUberItem& item = m_edit.items.front();
    if (m_edit.isNew)
        return item.initNew(nameKind::x16, 0, m_edit.name);

    const eBytes& stored = item.data();
    std::copy_n(stored.begin(), std::min(stored.size(), m_record.size()), m_record.begin());
    m_table.layoutFromImage(blockHeaderSize);
    // The second test catches a table that claims more bytes than were stored, say 300 with its
    // header when there are only 200. The remaining bytes of m_record would otherwise pass for its
    // cells.
    if (m_table.isIntact() && blockHeaderSize + m_table.blockLength <= std::ssize(stored))
        return;

    showErrorBox("The table of this element is damaged. Its axes must be defined again.");
    m_table.blockLength = 0;
}

wxSizer* eTableDialog::createChannelRows()
{
    const std::vector<eUberNameEntry>& names = m_edit.items.front().names;
    // An element without names starts with the defaults for unit and decimal places.
    const eUnifiedChannel channel = names.empty() ? eUnifiedChannel{} : names.front().channel;
    auto* rows = new wxFlexGridSizer{2, gap, gap};
    const auto addRowLabel = [&](const wxString& text) {
        rows->Add(new wxStaticText{this, wxID_ANY, text}, 0, wxALIGN_CENTER_VERTICAL);
    };

    addRowLabel("&Name:");
    m_name = new wxTextCtrl{this, wxID_ANY, m_edit.name};
    m_name->SetMaxLength(maxElementNameBytes);
    rows->Add(m_name, 0, wxEXPAND);

    addRowLabel("Quantity/Unit:");
    auto* quantity = new wxChoice{this, wxID_ANY};
    auto* unit = new wxChoice{this, wxID_ANY};
    unit->SetMinSize({spinWidth, -1});
    auto* unitRow = new wxBoxSizer{wxHORIZONTAL};
    unitRow->Add(quantity, 1, wxRIGHT, gap);
    unitRow->Add(unit);
    rows->Add(unitRow, 0, wxEXPAND);
    m_unit.setupForUnit(true, channel.unitId, quantity, unit);

    // A project may bring more places than are offered, and OK must not change them unasked.
    addRowLabel("Decimal places:");
    m_decimalPlaces = new wxSpinCtrl{this,
                                     wxID_ANY,
                                     {},
                                     wxDefaultPosition,
                                     wxDefaultSize,
                                     wxSP_ARROW_KEYS,
                                     0,
                                     std::max<int>(maxDecimalPlaces, channel.decimalPlaces),
                                     channel.decimalPlaces};
    // Both handlers use m_grid, which is created after these rows, so nothing may change this
    // control's value before then.
    m_decimalPlaces->Bind(wxEVT_SPINCTRL, [this](wxCommandEvent&) { applyDecimalPlaces(); });
    m_decimalPlaces->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { applyDecimalPlaces(); });
    rows->Add(m_decimalPlaces);
    return rows;
}

void eTableDialog::createControls()
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    // As the other element dialogs have; "New Table" and "Edit Table" are the manual's "Table".
    wxToolBar* toolBar = makeElementToolBar(this, {});
    toolBar->AddTool(wxID_HELP, "Help", theIconLibrary->getBundle("help"), "Help");
    toolBar->Realize();
    bindDialogHelp(this, [this] { return GetTitle(); });
    sizer->Add(toolBar, 0, wxEXPAND);
    sizer->Add(createChannelRows(), 0, wxALL, 2 * gap);

    // The controls of both phases are built at once; showPhase decides which are seen.
    m_axesSection = new wxBoxSizer{wxVERTICAL};
    m_xAxis.create(this, m_axesSection, eAxis::x);
    m_yAxis.create(this, m_axesSection, eAxis::y);
    m_createButton = new wxButton{this, wxID_ANY, "Create"};
    m_createButton->Bind(wxEVT_BUTTON, &eTableDialog::OnCreate, this);
    m_axesSection->Add(m_createButton, 0, wxTOP, 2 * gap);
    sizer->Add(m_axesSection, 0, wxLEFT | wxRIGHT, 2 * gap);

    m_grid = new eTableGridCtrl{this, &m_config};
    m_grid->setLayoutSlack(1, 1.3F);
    eTableEditor& editor = m_grid->editor();
    editor.deviceBacked = false;
    editor.maxColumns = editor.maxRows = maxEditedBins;
    // When the editor resizes the table, the dialog is fitted to it again.
    m_gridResized = editor.resized.subscribe([this] { fitPreview(); });
    sizer->Add(m_grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 2 * gap);

    wxStdDialogButtonSizer* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL);
    m_okButton = buttons->GetAffirmativeButton();
    // OnOK does not skip the event, so wxDialog's own handling does not close the dialog after a
    // failed check.
    m_okButton->Bind(wxEVT_BUTTON, &eTableDialog::OnOK, this);
    sizer->Add(buttons, 0, wxEXPAND | wxTOP | wxBOTTOM, 2 * gap);
    SetSizer(sizer);
}

// Shows the axes while there is no table and the grid once there is one. OK stays disabled until
// then, and Enter goes to the button that fits the phase.
void eTableDialog::showPhase()
{
    GetSizer()->Show(m_axesSection, !hasTable());
    m_grid->Show(hasTable());
    m_okButton->Enable(hasTable());
    (hasTable() ? m_okButton : m_createButton)->SetDefault();
    fitPreview();
    if (hasTable())
        m_grid->SetFocus();
    else
        m_name->SetFocus();
}

void eTableDialog::fitPreview()
{
    constexpr double rowHeight = 25;
    const int columns = m_config.getColumns();
    // Up to 10 columns are 80 wide. Beyond that they shrink by 3 for each column, so 11 columns
    // get 77 and 20 get 50, which is the lower limit.
    const int cellWidth = columns > 10 ? std::max(110 - 3 * columns, 50) : 80;
    // Leaves room for 2.2 columns and 2.3 rows beyond the cells: 20 columns ask for 22.2 times 50,
    // which is 1110 before scaling.
    m_grid->SetMinSize({dpiScaleX(static_cast<int>((columns + 2.2) * cellWidth)),
                        dpiScaleX(static_cast<int>((m_config.getRows() + 2.3) * rowHeight))});
    fitDialogToContent(this, false);
    m_grid->refreshGrid();
}

// Changes only how the cells are presented, not the stored numbers. With 2 places the divisor is
// 100, so a raw 1234 stands for 12.34.
void eTableDialog::applyDecimalPlaces()
{
    m_config.formatOverride = m_decimalPlaces->GetValue();
    m_config.fixedDivisor = roundTo(std::pow(10, m_decimalPlaces->GetValue()));
    m_grid->refreshGrid();
}

void eTableDialog::OnCreate(wxCommandEvent&)
{
    const std::optional<eTableContentAxis> xBins = m_xAxis.validate(false);
    // Y is checked only after X has passed, so the user gets one message at a time. An empty yBins
    // covers both failures, which is why xBins can be read after the test below.
    const std::optional<eTableContentAxis> yBins = xBins ? m_yAxis.validate(true) : std::nullopt;
    if (!yBins || !checkFreeTableMemory(m_table, xBins->count(), yBins->count(), {}, "Create table"))
        return;

    eTableContent content;
    // A blank Y axis has no bins, but the table still needs one row: 11 X bins alone give 11 by 1.
    content.resize(xBins->count(), std::max(yBins->count(), 1));
    content.xAxis = *xBins;
    content.yAxis = *yBins;
    if (content.storeToTable(m_table))
        showPhase();
}

void eTableDialog::OnOK(wxCommandEvent&)
{
    // Ends a cell edit that is still open, so that its value is in the table before the record is
    // copied.
    m_grid->commitEdit(false);
    // Both checks come before the first write to the item, so the dialog can stay open with the
    // item's data unchanged.
    if (!theAdapterRegistry->checkChannelNameCtrl(&m_edit.adapter, m_edit.index, m_name, -1, true) ||
        !m_unit.validate())
        return;

    // A table is block type 0 and has no run-time state.
    std::fill_n(m_record.begin(), groupByte, 0);
    // The stored length leaves out the header, while the copy below includes it and drops the
    // unused rest of the buffer.
    storeU16(m_record.data(), static_cast<uint16_t>(m_table.blockLength));
    eUberItem& item = m_edit.items.front();
    item.data().assign(m_record.begin(), m_record.begin() + blockHeaderSize + m_table.blockLength);
    item.state().clear();
    item.setNumberName(nameKind::x16, m_name->GetValue(), true, m_decimalPlaces->GetValue(), m_unit.getUnitIndex());
    EndModal(wxID_OK);
}

void eTableDialog::onTimerUpdate()
{
    m_grid->refreshGrid();
}

// Allocates nothing: m_record already has its full size, so a block is granted when it fits behind
// the header.
bool eTableDialog::allocateTableBlock(int size)
{
    return blockHeaderSize + size <= std::ssize(m_record);
}

// Cell edits stay in the dialog's buffer until OK, so cancelling drops them. The item of a new
// element has been initialised by then all the same.
bool editTableElement(eElementEdit& edit)
{
    eTableDialog dialog{defaultDialogParent(), edit};
    dialog.SetIcon(theIconLibrary->getIcon("strell_table"));
    return showModalPaused(dialog) == wxID_OK;
}
