/*
 * Lets the user edit one operation, with the visible rows following the chosen kind. Both dialogs
 * load the operation into m_form and bind their rows to its fields, so the form is the working
 * copy and the caller's operation stays untouched until storeOperation is called. A change of
 * operation reaches onPropertyChanged, which brings labels and visibility up to date through
 * updateRows. The function dialog also checks the form before it accepts OK.
 */
#include "UI/Elements/OperationDialogs.h"

#include "Common/Prompter.h"
#include "UI/wx/IconLibrary.h"

namespace
{
constexpr int gap = 10;
constexpr double maxSeconds = 655;
constexpr double maxFloatConstant = 2147483;

// Leaves out the kinds that firmwareHas rejects, so the menu can be shorter than the table it is
// made from.
template <class Kind>
std::vector<ePropertyChoice> menuOf(std::span<const Kind> kinds)
{
    std::vector<ePropertyChoice> choices;
    for (const Kind& kind : kinds)
    {
        if (firmwareHas(kind.sinceVersion))
            choices.push_back({kind.menuLabel, kind.opcode});
    }
    return choices;
}

// False sends the user back to the dialog.
bool askToGoOn(const wxString& text, const wxString& okLabel)
{
    return thePrompter->showMessage({text, wxOK | wxCANCEL, {}, {okLabel, "Edit"}}) == wxOK;
}
}

eEditFunctionOperationDialog::eEditFunctionOperationDialog(wxWindow* parent, const wxString& title,
                                                           const eProgramOperation& operation)
    : eBaseEditorDialog{parent, title, 200}
{
    SetIcon(theIconLibrary->getIcon("strell_fn"));
    m_form.loadOperation(operation);
    initRows();

    addSpacer(gap);
    addProperty(&m_operation);
    addSpacer(gap);
    for (ePropertyItem* item :
         {&m_edge, &m_channels[0], &m_polarity, &m_channels[1], &m_channels[2], &m_constant, &m_upperValue,
          &m_lowerValue, &m_count, &m_defaultState, &m_timeOn, &m_timeOff, &m_retrigger})
        addProperty(item);
    addSpacer(gap);
    addProperty(&m_trueDelay);
    addProperty(&m_falseDelay);
    addOkCancelButtons();
    // The rows of the loaded kind are settled before the dialog is measured.
    updateRows();
    fitAndCentre();
}

void eEditFunctionOperationDialog::initRows()
{
    m_operation.initEnum("Operation:", menuOf(logicalOperationKinds()), &m_form.opcode);
    m_edge.initEnum("Edge:", {{"Rising", 1}, {"Falling", 0}}, &m_form.edge);
    m_polarity.initEnum("Polarity:", {{"Above 'Upper value'", 1}, {"Below 'Lower value'", 0}}, &m_form.polarity);
    for (size_t index = 0; index < m_channels.size(); ++index)
        m_channels[index].initChannel({}, &m_form.channels[index]);
    // Label, range and decimals are only a start here, as updateRows replaces them to suit the
    // form.
    m_constant.initDouble({}, &m_form.constant, INT32_MIN, INT32_MAX, 1, 2);
    m_upperValue.initDouble("Upper value:", &m_form.upperValue, INT32_MIN, INT32_MAX, 1, 2);
    m_lowerValue.initDouble("Lower value:", &m_form.lowerValue, INT32_MIN, INT32_MAX, 1, 2);
    m_count.initInt("Count:", &m_form.count, 1, logicalOpcode::pulseCountMask);
    m_defaultState.initBool("Default state:", &m_form.defaultState);
    m_retrigger.initBool("Retrigger:", &m_form.retrigger);
    m_timeOn.initFloat("Time on [s]:", &m_form.timeOn, 0, maxSeconds, 0.1, 2);
    m_timeOff.initFloat("Time off [s]:", &m_form.timeOff, 0, maxSeconds, 0.1, 2);
    m_trueDelay.initFloat("True delay [s]:", &m_form.trueDelay, 0, maxSeconds, 0.1, 2);
    m_falseDelay.initFloat("False delay [s]:", &m_form.falseDelay, 0, maxSeconds, 0.1, 2);
}

void eEditFunctionOperationDialog::updateRows()
{
    const eLogicalOperationKind* known = findLogicalOperationKind(m_form.opcode);
    // An opcode without a table entry falls back to a default kind, so the lines below need no
    // null check.
    const eLogicalOperationKind kind = known ? *known : eLogicalOperationKind{};
    for (size_t index = 0; index < m_channels.size(); ++index)
        setPropertyLabel(&m_channels[index], kind.channelLabels[index]);

    const auto format = m_form.constantFormat();
    m_constant.label = kind.constantLabel;
    m_constant.minimum = format.minimum;
    m_constant.maximum = format.maximum;
    m_constant.precision = static_cast<uint8_t>(format.decimals);
    refreshProperty(&m_constant);

    using namespace logicalRow;
    // The first channel is missing here because its row is shown for every kind. One flag can
    // govern two rows, as limits and delays do.
    const std::pair<ePropertyItem*, unsigned> rows[] = {
        {&m_edge, edge},
        {&m_polarity, polarity},
        {&m_channels[1], channel2},
        {&m_channels[2], channel3},
        {&m_constant, constant},
        {&m_upperValue, limits},
        {&m_lowerValue, limits},
        {&m_count, count},
        {&m_defaultState, defaultState},
        {&m_timeOn, timeOn},
        {&m_timeOff, timeOff},
        {&m_retrigger, retrigger},
        {&m_trueDelay, delays},
        {&m_falseDelay, delays},
    };
    // Hiding comes first, or the dialog would grow for rows that are about to go.
    for (const bool shown : {false, true})
    {
        for (const auto& [item, row] : rows)
        {
            // A row is touched only in the pass that matches its flag. With the edge bit clear,
            // the first pass compares false with false and hides the row, and the second compares
            // false with true and skips it.
            if (((m_form.shownRows() & row) != 0) == shown)
                showProperty(item, shown);
        }
    }
}

void eEditFunctionOperationDialog::onPropertyChanged(ePropertyItem* item)
{
    // The constant is adjusted in the form first, since updateRows then refreshes its row from
    // there. Rows other than these two and the count return early and leave the layout alone.
    if (item == &m_operation)
        m_form.limitConstant();
    else if (item == &m_channels[0])
        m_form.roundConstant();
    else if (item != &m_count)
        return;
    updateRows();
}

bool eEditFunctionOperationDialog::checkValues()
{
    const auto [setChannel, resetChannel, unused] = m_form.channels;
    // An undefined reset channel is let through, so two unset channels raise no question.
    if (m_form.opcode == logicalOpcode::latch && resetChannel != channelRef::undefined && resetChannel == setChannel)
        return askToGoOn("Both channels are the same.", "Continue anyway");
    if (m_form.opcode == logicalOpcode::hysteresis && m_form.lowerValue > m_form.upperValue)
    {
        if (!askToGoOn("'Upper value' must be greater or equal to 'Lower value'.", "Swap"))
            return false;
        // Going on means swapping. With a lower value of 5 and an upper value of 3, the form ends
        // up with 3 and 5, while equal values never get this far.
        std::swap(m_form.lowerValue, m_form.upperValue);
    }
    // Zero is refused as well, and either button leads back to the dialog.
    if (m_form.opcode == logicalOpcode::changed && m_form.constant <= 0)
    {
        showMessageBox("Threshold should be positive.", wxOK | wxCANCEL);
        return false;
    }
    return true;
}

void eEditFunctionOperationDialog::onOk()
{
    if (checkValues())
        eBaseEditorDialog::onOk();
}

eEditNumberOperationDialog::eEditNumberOperationDialog(wxWindow* parent, const wxString& title,
                                                       const eProgramOperation& operation)
    : eBaseEditorDialog{parent, title, 220}
{
    SetIcon(theIconLibrary->getIcon("strell_counter"));
    m_form.loadOperation(operation);
    m_operation.initEnum("Operation:", menuOf(numberOperationKinds()), &m_form.opcode);
    m_integerConstant.initInt("Result:", &m_form.integerConstant, INT32_MIN, INT32_MAX);
    m_floatConstant.initDouble("Result:", &m_form.floatConstant, -maxFloatConstant, maxFloatConstant, 1, 3);

    addSpacer(gap);
    addProperty(&m_operation);
    addSpacer(gap);
    for (size_t index = 0; index < m_channels.size(); ++index)
    {
        // A null pointer leaves the channel row without a scale to edit on firmware that has no
        // operand scales.
        uint8_t* scale = firmwareHas(sinceConfiguration::operandScales) ? &m_form.scales[index] : nullptr;
        m_channels[index].initChannel({}, &m_form.channels[index], scale);
        addProperty(&m_channels[index]);
    }
    addProperty(&m_integerConstant);
    addProperty(&m_floatConstant);
    addSpacer(gap);
    addOkCancelButtons();
    fitAndCentre();
    updateRows();
}

void eEditNumberOperationDialog::updateRows()
{
    const eNumberOperationKind* kind = findNumberOperationKind(m_form.opcode);
    for (size_t index = 0; index < m_channels.size(); ++index)
    {
        // A kind with two operands shows rows 0 and 1 and hides row 2. An unknown opcode has no
        // kind, so all three are hidden.
        const bool isUsed = kind && index < kind->operandCount();
        if (isUsed)
            setPropertyLabel(&m_channels[index], kind->channelLabels[index]);
        showProperty(&m_channels[index], isUsed);
    }
    // Both constants carry the same label, and the opcode decides which of them shows, if either
    // does.
    showProperty(&m_integerConstant, m_form.opcode == numberOpcode::integerConstant);
    showProperty(&m_floatConstant, m_form.opcode == numberOpcode::floatConstant);
}

void eEditNumberOperationDialog::onPropertyChanged(ePropertyItem* item)
{
    if (item == &m_operation)
        updateRows();
}
