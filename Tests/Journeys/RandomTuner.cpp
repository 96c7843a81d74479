/*
 * Makes the random edits for the journey test, one for each call of edit(). A call goes on with a
 * running fill, takes back an import, or draws a weighted step, and returns the step's name and
 * undo role, by which the test decides what its own history must hold. Steps work on the global
 * model through the editors, adapters and commands used for it, while the fill-in methods
 * registered by the constructor stand in for the element dialogs and the scripted prompter answers
 * questions. The random choices come from one seeded m_dice, so a draw added, dropped or moved
 * changes what a seed replays from there on.
 */
#include "RandomTuner.h"

#include "Model/Channels/LogMap.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Elements/GroupAdapter.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Log/LogFrequencyChange.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Tables/TableBlocks.h"
#include "Support/TestElements.h"
#include "UI/SmartGrid/SettingEdit.h"
#include "UI/Tables/BinsRecipe.h"
#include "UI/Tables/FuelTrims.h"
#include "UI/Tables/PasteBlock.h"
#include "UI/Tables/TableEditor.h"

#include <gtest/gtest.h>
#include <wx/sstream.h>

#include <numeric>

namespace
{
// This is an average: while no fill is running, a call of edit() has a chance of 1 in 60 to start
// one.
constexpr int stepsBetweenFills = 60;
// Sizes run from this down to 0, and growLogFrame also turns them into rate codes as largestFill -
// size.
constexpr int largestFill = 5;
// Counts the codes from 0 up to and including "off", so m_dice.below(frequencyCount) can also
// switch a channel's logging off.
constexpr int frequencyCount = logFrequencyCode(eLogFrequency::off) + 1;

// Those that have a row in the settings pane now.
void collectSettings(const ePItem& parent, std::vector<ePProperty*>& settings)
{
    for (const auto& child : parent.children)
    {
        // Skipping the child here skips its whole subtree too, so nothing below a hidden node is
        // collected.
        if (!child->ruleState || !child->isWithinCount())
            continue;
        // A node that is no ePProperty gives a null item and is not collected, but its children
        // are still visited below.
        auto* setting = dynamic_cast<ePProperty*>(child.get());
        const eMapItem* item = setting ? setting->item : nullptr;
        if (item && !item->readonly && !item->hidden &&
            (item->storage <= eStorageType::s32 || item->storage == eStorageType::channel ||
             item->storage == eStorageType::boolean))
            settings.push_back(setting);
        collectSettings(*child, settings);
    }
}

// A project names the channels that it refers to, so new numbers for them change none of its lines.
std::multiset<std::string> projectLines()
{
    // The sorted multiset ignores the order of lines, which a move may change, yet still notices
    // when a repeated line occurs more or less often than before.
    wxStringOutputStream xml;
    writeProjectXml(xml);
    std::multiset<std::string> lines;
    std::istringstream in{xml.GetString().utf8_string()};
    for (std::string line; std::getline(in, line);)
        lines.insert(line);
    return lines;
}

// Tells by the undo position whether the change had an effect that was recorded. A change that did
// nothing leaves the position as it was and gives false, which makes the fill go on with a smaller
// size.
bool makesUndoStep(const std::function<void()>& change)
{
    const int position = theUndoHistory->position();
    change();
    return theUndoHistory->position() > position;
}
}

eRandomTuner::eRandomTuner(unsigned seed, eScriptedPrompter& prompter, const wxString& folder)
    : m_dice{seed}, m_prompter{prompter}, m_folder{folder}
{
    // The firmware's channels are listed once, at construction. Channels that the project defines
    // come and go with the edits, so anyChannel() reads those afresh.
    std::vector<eLabelledValue> choices;
    theLogMap->listChannelChoices(choices);
    for (const eLabelledValue& choice : choices)
        m_firmwareChannels.push_back(choice.value);

    // The registered functions hold a plain pointer to this tuner, so it must stay alive, and at
    // the same address, for as long as an element can be edited.
    theAdapterRegistry->registerEditor("eNumber", std::bind_front(&eRandomTuner::fillInNumber, this));
    theAdapterRegistry->registerEditor(theAdapterRegistry->program().logicals.info().structName,
                                       std::bind_front(&eRandomTuner::fillInLogical, this));
    theAdapterRegistry->registerEditor("eTable", std::bind_front(&eRandomTuner::fillInTable, this));
    theAdapterRegistry->registerEditor("eCanbusReceiveFrame", std::bind_front(&eRandomTuner::fillInReceiveFrame, this));
    theAdapterRegistry->registerEditor("eCanbusTransmitFrame",
                                       std::bind_front(&eRandomTuner::fillInTransmitFrame, this));
}

// The order of the checks matters: a running fill is not interrupted, an import is taken back
// before another step can follow it, and only then is a step drawn by weight.
eRandomEdit eRandomTuner::edit()
{
    using enum eUndoRole;
    struct eChoice
    {
        int weight;
        const char* name;
        eStep step;
        eUndoRole role = recorded;
    };
    // Undo and redo must remain the last two entries, because the code below picks them by
    // counting back from the end. Settings are "unrecorded": the test then copies the changed
    // variables into the states it keeps instead of expecting an undo step.
    static constexpr eChoice choices[] = {
        {16, "change a setting", &eRandomTuner::changeSetting, unrecorded},
        {8, "change cells", &eRandomTuner::changeCells},
        {3, "change a bin", &eRandomTuner::changeBin},
        {5, "insert or delete a line", &eRandomTuner::insertOrDeleteLine},
        {2, "swap axes", &eRandomTuner::swapAxes},
        {6, "run the bins wizard", &eRandomTuner::runBinsWizard},
        {1, "transfer the trims", &eRandomTuner::transferTrims},
        {7, "add a block", &eRandomTuner::addBlock},
        {3, "add a frame or group", &eRandomTuner::addFrameOrGroup},
        {6, "edit an element", &eRandomTuner::editElement},
        {2, "duplicate an element", &eRandomTuner::duplicateElement},
        {5, "move an element", &eRandomTuner::moveElement},
        {3, "regroup elements", &eRandomTuner::regroupElements},
        {5, "delete elements", &eRandomTuner::deleteElements},
        {7, "set a channel's rate", &eRandomTuner::setChannelRate},
        {3, "set a group's rate", &eRandomTuner::setGroupRate},
        {4, "add a CAN frame", &eRandomTuner::addCanFrame},
        {8, "edit a CAN frame", &eRandomTuner::editCanFrame},
        {3, "move or delete CAN frames", &eRandomTuner::moveOrDeleteCanFrame},
        {3, "import a CANX file", &eRandomTuner::importCanxFile},
        {3, "import a DBC file", &eRandomTuner::importDbcFile},
        {12, "undo", &eRandomTuner::undo, travels},
        {8, "redo", &eRandomTuner::redo, travels},
    };
    // Entries listed twice are twice as likely: 2 in 7 each for tables, the program and the log
    // frame, 1 in 7 for the channel pools.
    static constexpr eFill fills[] = {&eRandomTuner::growTable,       &eRandomTuner::growTable,
                                      &eRandomTuner::growProgram,     &eRandomTuner::growProgram,
                                      &eRandomTuner::growLogFrame,    &eRandomTuner::growLogFrame,
                                      &eRandomTuner::growChannelPools};

    // Answers that the last step did not use up would otherwise reply to the questions of this
    // one.
    m_prompter.answers.clear();
    m_prompter.texts.clear();
    // The dice are not rolled while a fill is running, as m_fill is tested first.
    if (!m_fill && m_dice.oneIn(stepsBetweenFills))
    {
        m_fill = m_dice.among(fills);
        m_fillSize = largestFill;
    }
    if (m_fill)
        return continueFilling();
    // An import is one step, which the user often takes back at once.
    if (std::exchange(m_undoesImport, false))
    {
        ++outcomes["imports undone at once"];
        undo();
        return {"undo the import", eUndoRole::travels};
    }

    const auto addWeight = [](int sum, const eChoice& choice) { return sum + choice.weight; };
    // The weights add up to 123, so the roll is 0 to 122 and the loop below stops before the end
    // of the array. A roll of 20 becomes 4 after the first entry (16) and -4 after the second (8),
    // which picks "change cells".
    int roll = m_dice.below(std::accumulate(std::begin(choices), std::end(choices), 0, addWeight));
    const eChoice* choice = choices;
    while ((roll -= choice->weight) >= 0)
        ++choice;
    // Any other edit would drop the steps ahead, and redo would seldom get far.
    if (theUndoHistory->canRedo() && m_dice.oneIn(2))
        choice = std::end(choices) - 1 - m_dice.below(2);
    (this->*choice->step)();
    // The role is what the step may do, not what it did. A recorded step that was refused leaves
    // the undo position alone, and the test then checks that the screen is unchanged.
    return {choice->name, choice->role};
}

// --- Filling up

eRandomEdit eRandomTuner::continueFilling()
{
    // The name is built first, since the next line may lower m_fillSize and the report should give
    // the size that was tried.
    const eRandomEdit edit{"fill up, size " + std::to_string(m_fillSize), eUndoRole::recorded};
    // A size is repeated for as long as it succeeds. Only a failure lowers it, and a failure at
    // size 0 makes it -1 and ends the fill. The smaller sizes thus use up the room that the larger
    // ones left.
    if (!(this->*m_fill)(m_fillSize) && --m_fillSize < 0)
        m_fill = nullptr;
    return edit;
}

// Adds 32 bins at size 5, and one at size 0, to an axis of a random table, up to maxTableBins. A
// table without cells makes no undo step either, so the size can fall while other tables still
// have room.
bool eRandomTuner::growTable(int size)
{
    return makesUndoStep([&] {
        editTable([&](eTableEditor& editor) {
            const eAxis axis = anyAxis();
            editor.generateBins(axis, anyBins(std::min(editor.config().getCount(axis) + (1 << size), maxTableBins)));
        });
    });
}

bool eRandomTuner::growProgram(int size)
{
    // Size 0 needs its own branch: the formula below would give -2 operations.
    if (size == 0)
        return theAdapterRegistry->groups().canAdd() && addGroup(newName());
    // The number gets 60, 28, 12, 4 and 0 operations for the sizes 5 down to 1.
    return theAdapterRegistry->program().canAdd() && addNumber(newName(), eProgramOperations((2 << size) - 4));
}

bool eRandomTuner::growChannelPools(int size)
{
    // Adds a number without operations. Its last argument, size / 2, goes 2, 2, 1, 1, 0, 0 as the
    // size falls from 5 to 0. The rising counter keeps these names apart.
    return theAdapterRegistry->program().canAdd() && addNumber(wxString::Format("p%x", ++m_names), {}, size / 2);
}

bool eRandomTuner::growLogFrame(int size)
{
    // The last bytes of a frame are taken by several slow channels at once.
    constexpr int channelsAtOnce = 4;
    std::vector<uint16_t> channels;
    // The limit on tries ends the search when few or no channels qualify; the list may then hold
    // fewer than four.
    for (int tries = 0; tries < maxChannels && channels.size() < channelsAtOnce; ++tries)
    {
        // The target is code 0 at size 5 and code 5 at size 0. Channels whose first profile is
        // already at the target or compares below it are passed over, so that setting the rate
        // changes something.
        if (const uint16_t id = channelRef::id(anyChannel());
            workingLogSettings().channelFrequencies[id][0] > logFrequencyFromCode(largestFill - size))
            channels.push_back(id);
    }
    return setChannelsLogFrequency(channels, logFrequencyFromCode(largestFill - size), "Set log frequency");
}

// --- Settings

void eRandomTuner::changeSetting()
{
    std::vector<ePProperty*> settings;
    collectSettings(theProjectStructure->root, settings);
    // One input and one output pin are drawn, and just the settings below them join the list. An
    // entry without a property adds none.
    for (const auto* pins : {&theProjectStructure->inputs, &theProjectStructure->outputs})
    {
        if (const eResourceEntry& pin = m_dice.among(*pins); pin.property)
            collectSettings(*pin.property, settings);
    }
    // Few settings name a channel, and those are the ones that element edits have to keep right.
    if (m_dice.oneIn(4))
        std::erase_if(settings, [](ePProperty* each) { return each->item->storage != eStorageType::channel; });
    // The filter above can leave nothing. The step then changes no variable, which suits its
    // unrecorded role.
    if (settings.empty())
        return;
    ePProperty& setting = *m_dice.among(settings);
    // The result may be ignored because the test compares the whole state afterwards, whether or
    // not the value was taken.
    std::ignore = applyEdit(setting, anyValueOf(setting));
}

int32_t eRandomTuner::anyValueOf(const ePProperty& setting)
{
    const eMapItem& item = *setting.item;
    if (item.isEnumeration)
    {
        // An override names another list by its index in paramLists; without one, or with a
        // negative one, the item's own list applies.
        const int other = setting.paramListOverride.value_or(-1);
        return m_dice.among((other >= 0 ? theMemoryMap->paramLists[other] : *item.getParamList()).entries).value;
    }
    if (item.storage == eStorageType::channel)
        return static_cast<int32_t>(anyOperand());
    if (item.storage == eStorageType::boolean)
        return m_dice.below(2);
    const int32_t low = setting.minOverride.value_or(item.min);
    const int32_t high = setting.maxOverride.value_or(item.max);
    // Two of the four entries are the limits themselves, so at least half of the draws test an end
    // of the range. Overrides take precedence over the item's own limits.
    const int32_t values[] = {low, high, m_dice.between(low, high), m_dice.between(low, high)};
    return m_dice.among(values);
}

// --- Tables

void eRandomTuner::editTable(const std::function<void(eTableEditor&)>& operation)
{
    // Sets up an editor on a random table with a random cursor and, half of the time, a wider
    // selection, then runs the operation on it. If the table has no cells the operation is not
    // called at all.
    const int index = m_dice.below(theMemoryMap->tables.size());
    eTableConfig config;
    // The editor is given a pointer to config, so config is declared first and outlives it.
    config.setTable(&theMemoryMap->tables[index], index);
    eTableEditor editor;
    editor.setConfig(&config);
    if (!editor.hasCells())
        return;
    const auto anyCell = [&] {
        return eCellPosition{m_dice.below(config.getColumns()), m_dice.below(config.getRows())};
    };
    editor.selection().moveTo(anyCell());
    if (m_dice.oneIn(2))
        editor.selection().extendTo(anyCell());
    operation(editor);
}

void eRandomTuner::changeCells()
{
    editTable([&](eTableEditor& editor) {
        const eTableConfig& config = editor.config();
        const eCellRange limits = config.getLimitRange();
        // The value may lie up to a tenth of the range outside the limits: with limits of 0 and
        // 200, a draw of 110 gives 220 and one of -10 gives -20.
        const float value = std::lerp(limits.minimum, limits.maximum, m_dice.between(-10, 110) / 100.0F);
        // The draw is 0 to 8, so the default case stands for 8 alone.
        switch (m_dice.below(9))
        {
        case 0: return editor.stepSelection(m_dice.between(-20, 20));
        case 1: return editor.equalizeSelection();
        case 2: return editor.setDefaultValues();
        case 3: return editor.interpolate(anyAxis());
        case 4: return editor.interpolateDiagonally();
        case 5: std::ignore = editor.copyValueTo(anyAxis(), 1); return;
        case 6: return editor.pasteCells({config, editor.selection().allCells()});
        case 7: return editor.setValues(value, static_cast<eValueOperator>(m_dice.below(5)));
        default: return editor.setValues(value, eValueOperator::set);
        }
    });
}

void eRandomTuner::changeBin()
{
    editTable([&](eTableEditor& editor) {
        // A table without a y axis has no y bin to read, so x is then the only choice.
        const eAxis axis = editor.config().hasYAxis() ? anyAxis() : eAxis::x;
        const float bin = editor.config().getBin(axis, editor.selection().cursor().along(axis));
        // Moves the bin by up to 50 either way in steps of a quarter: a draw of 3 adds 0.75. The
        // new bin may pass its neighbours.
        editor.setBin(axis, bin + static_cast<float>(m_dice.between(-200, 200)) / 4);
    });
}

void eRandomTuner::insertOrDeleteLine()
{
    editTable([&](eTableEditor& editor) {
        const eAxis axis = anyAxis();
        if (m_dice.oneIn(2))
            editor.deleteLine(axis);
        else
            editor.insertLine(axis, m_dice.oneIn(2) ? eSide::before : eSide::after);
    });
}

void eRandomTuner::swapAxes()
{
    editTable(&eTableEditor::swapAxes);
}

void eRandomTuner::runBinsWizard()
{
    editTable([&](eTableEditor& editor) {
        const eAxis axis = anyAxis();
        // A count of 0 stands for removing the axis, and is tried on y only. Otherwise the count
        // is 2 to 6, or in one case of four 2 to maxTableBins.
        const bool removesAxis = axis == eAxis::y && m_dice.oneIn(4);
        editor.generateBins(axis, anyBins(removesAxis ? 0 : m_dice.between(2, m_dice.oneIn(4) ? maxTableBins : 6)));
    });
}

// Draws channels until one gives a recipe that can be stored, spread evenly over that channel's
// whole range. There is no other way out of the loop, so the count must suit at least one channel.
eBinsRecipe eRandomTuner::anyBins(int count)
{
    // A channel with too few values for so many bins would only be refused.
    for (;;)
    {
        eBinsRecipe recipe{.channel = anyChannel(), .spacing = eBinSpacing::linear, .count = count};
        const eBinRange limits = rawBinLimits(recipe.channel);
        recipe.min = axisChannelDef(recipe.channel).rawToValue(limits.low);
        recipe.max = axisChannelDef(recipe.channel).rawToValue(limits.high);
        if (recipe.generate().isStorable())
            return recipe;
    }
}

void eRandomTuner::transferTrims()
{
    // The trims are read first, so that the transfer works with what the device image holds now.
    theFuelTrims->readLtftData();
    transferLtftToVe(m_dice.among(theMemoryMap->tables));
}

// --- Elements

uint32_t eRandomTuner::anyChannel()
{
    // Half of the draws take a channel that the project names itself, as those are the ones that
    // edits can renumber or delete. With none defined, the firmware's list serves.
    const std::vector<eUberNameEntry>& own = theUberBuffer->unifiedNames();
    return own.empty() || m_dice.oneIn(2) ? m_dice.among(m_firmwareChannels)
                                          : theUberBuffer->getUnifiedChannelId(m_dice.among(own));
}

uint32_t eRandomTuner::anyOperand()
{
    constexpr int largestConstant = 16383;
    return m_dice.oneIn(6) ? channelRef::makeConstant(m_dice.between(-largestConstant, largestConstant)) : anyChannel();
}

eProgramOperations eRandomTuner::anyOperations(uint8_t firstOpcode, uint8_t lastOpcode)
{
    // Mostly 0 to 4 operations, and in one case of five 0 to 39. An empty program is a valid
    // outcome.
    eProgramOperations operations(m_dice.below(m_dice.oneIn(5) ? 40 : 5));
    for (eProgramOperation& operation : operations)
    {
        // The first operation always starts a group; later ones do so one time in three.
        operation = {.operandA = anyOperand(),
                     .operandB = anyOperand(),
                     .constant = m_dice.between(-1000, 1000),
                     .opcode = static_cast<uint8_t>(m_dice.between(firstOpcode, lastOpcode)),
                     .groupStart = &operation == operations.data() || m_dice.oneIn(3)};
    }
    return operations;
}

wxString eRandomTuner::newName()
{
    // A project file refers to channels by name, so whatever the rules let pass must be told from all else there.
    static constexpr const wchar_t* awkwardNames[] = {
        L"zero", L"One", L"undefined", L"deleted", L"none",  L"default", L"42", L"-7", L"-x", L"0x1F", L"1e3",  L"a.b",
        L"a b",  L" a",  L"a ",        L"a\tb",    L"<&\">", L"%s",      L"?",  L".",  L"Ä°", L"ä°",   L"ecu/x"};
    // An awkward name is tried once in a run: it goes into m_usedAwkwardNames before it is
    // checked, so a refused one is used up as well.
    const wxString awkward = m_dice.among(awkwardNames);
    if (m_dice.oneIn(4) && m_usedAwkwardNames.insert(awkward).second &&
        theAdapterRegistry->checkChannelName(&theAdapterRegistry->program(), eAdapter::noElement, awkward, -1, false))
        return awkward;
    // The counter makes the name unique and the underscores mark off its digits. With m_names at
    // 31 this is "_1f_", and the padding of "e" below varies the length up to maxElementNameBytes.
    const wxString number = wxString::Format("_%x_", ++m_names);
    return wxString('e', m_dice.between(1, maxElementNameBytes - number.length())) + number;
}

wxString eRandomTuner::nameFor(const eElementEdit& edit)
{
    // Any refusal by the check counts as taken here, and a new name then replaces the proposed
    // one.
    const bool isTaken = !theAdapterRegistry->checkChannelName(&edit.adapter, edit.index, edit.name, -1, false);
    return isTaken || m_dice.oneIn(2) ? newName() : edit.name;
}

bool eRandomTuner::fillInNumber(eElementEdit& edit)
{
    const eNumberHandler& numbers = theAdapterRegistry->program().numbers;
    eUberItem& item = edit.items.front();
    // A new item must be set up before the lines below write into its record.
    if (edit.isNew)
        numbers.initNew(item, edit.name);
    if (edit.isNew || m_dice.oneIn(2))
        numbers.saveOperations(item, anyOperations(numberOpcode::integerConstant, numberOpcode::clamp));
    // The name's class is derived from the format just stored, and the name gets the same decimal
    // places as the record. Changing one without the other would make the two disagree.
    const int format = item.data()[blockRecord::format] = m_dice.below(3);
    const int decimalPlaces = item.data()[blockRecord::decimalPlaces] = m_dice.below(3);
    item.setNumberName(unifiedChannelClass(format), nameFor(edit), true, decimalPlaces, 0);
    return true;
}

bool eRandomTuner::fillInLogical(eElementEdit& edit)
{
    const eLogicalHandler& logicals = theAdapterRegistry->program().logicals;
    eUberItem& item = edit.items.front();
    if (edit.isNew)
        logicals.initNew(item, edit.name);
    // Unlike a number, a logical gets new operations at every edit.
    logicals.saveOperations(item, anyOperations(logicalOpcode::isTrue, logicalOpcode::changed));
    item.setName(nameKind::x8, 0, nameFor(edit));
    return true;
}

bool eRandomTuner::fillInTable(eElementEdit& edit)
{
    eUberItem& item = edit.items.front();
    if (edit.isNew)
        item.initNew(nameKind::x16, 0, edit.name);

    const size_t headerSize = theAdapterRegistry->program().tables.headerSize();
    // Works on a copy that is large enough for the largest table, so any content drawn below fits.
    // It must not be resized while scratch is in use, since scratch holds the address of its
    // bytes.
    eBytes record = item.data();
    record.resize(headerSize + eMapTable::blockBytes(maxTableBins, maxTableBins, eStorageType::s16, 0));
    const eScratchScope scratch{record.data()};
    // A temporary description of the table inside the copy: it points at the scratch address and
    // starts right after the header.
    eMapTable table;
    table.parseStorageType("s16");
    table.min = INT16_MIN;
    table.max = INT16_MAX;
    table.regionAddress = scratchAddress;
    table.blockOffset = static_cast<int>(headerSize);
    table.servedElsewhere = true;

    eTableContent content;
    content.resize(m_dice.between(2, 12), m_dice.between(1, 12));
    content.xAxis = anyBins(content.columns()).generate();
    content.yAxis = anyBins(content.rows()).generate();
    content.cell(0, 0) = m_dice.between(INT16_MIN, INT16_MAX);
    // Must come before the lines that read table.blockLength, as they need the length of the block
    // as stored.
    content.storeToTable(table);

    // Clears the header up to the group field, so the element stays in its group. The length is
    // written afterwards, where the zeros cannot wipe it.
    std::fill_n(record.begin(), blockRecord::group, 0);
    storeU16(&record[blockRecord::length], static_cast<uint16_t>(table.blockLength));
    // Cuts the copy back to the header and the bytes in use before it replaces the item's data.
    item.data().assign(record.begin(), record.begin() + headerSize + table.blockLength);
    item.setNumberName(nameKind::x16, nameFor(edit), true, m_dice.below(3), 0);
    return true;
}

eElementSelection eRandomTuner::anyElements(int most)
{
    const std::vector<eProjectTreeRow> rows = listProjectTreeRows();
    eElementSelection selection;
    // A row drawn twice is taken once, so the selection can be smaller than the count: three draws
    // with one repeat give two elements. It is empty when the tree has no rows.
    for (int count = rows.empty() ? 0 : m_dice.between(1, most); count > 0; --count)
    {
        if (const eElementRef element = m_dice.among(rows).element; std::ranges::count(selection, element) == 0)
            selection.push_back(element);
    }
    return selection;
}

void eRandomTuner::addBlock()
{
    // The content of a new block comes from the fill-in methods that the constructor registered.
    if (eAdapter& program = theAdapterRegistry->program(); program.canAdd())
        program.onNew(m_dice.below(blockType::count));
}

void eRandomTuner::addFrameOrGroup()
{
    const wxString name = newName();
    // The frames below get the name as an argument; the prompter's text is for the group, whose
    // onNew takes none.
    m_prompter.texts = {name};
    switch (m_dice.below(3))
    {
    // Identifiers run from 0 to 0x7FF, the range of a standard 11-bit CAN identifier.
    case 0: addTransmitFrame(name, m_dice.below(0x800), channelRefToName(anyChannel())); break;
    case 1: addReceiveFrame(name, {{newName(), newName()}, {newName()}}); break;
    default: theAdapterRegistry->groups().onNew(0);
    }
}

void eRandomTuner::editElement()
{
    m_prompter.texts = {newName()};
    for (const eElementRef& element : anyElements(1))
        element.adapter().onEdit(element.index);
}

void eRandomTuner::duplicateElement()
{
    m_prompter.texts = {newName()};
    for (const eElementRef& element : anyElements(1))
    {
        if (element.adapter().canAdd())
            element.adapter().onDuplicate(element.index);
    }
}

void eRandomTuner::moveElement()
{
    for (const eElementRef& element : anyElements(1))
    {
        // Must be taken before the move. A move may renumber channels, and references that did not
        // follow would show up as changed names in the project's lines.
        const std::multiset<std::string> before = projectLines();
        m_dice.oneIn(2) ? element.adapter().moveUp(element.index) : element.adapter().moveDown(element.index);
        EXPECT_TRUE(element.isGroup() || projectLines() == before) << "something now refers to another channel";
    }
}

void eRandomTuner::regroupElements()
{
    const eElementSelection selection = anyElements(3);
    const eProjectTreeCommands commands;
    m_prompter.texts = {newName()};
    switch (m_dice.below(3))
    {
    case 0: commands.group(selection); break;
    case 1: commands.ungroup(selection); break;
    // The value runs from 0 to the number of groups inclusive, one more than there are groups.
    default: commands.setGroupOfSelection(selection, m_dice.below(theAdapterRegistry->groups().count() + 1));
    }
}

void eRandomTuner::deleteElements()
{
    // Supplies the confirmation that deleting may ask for.
    m_prompter.answers = {wxOK};
    eProjectTreeCommands{}.deleteElements(anyElements(3));
}

// --- Log rates and undo

void eRandomTuner::setChannelRate()
{
    const uint16_t channel = channelRef::id(anyChannel());
    const eLogProfileChoice profiles[] = {std::nullopt, 0, 1};
    const eLogProfileChoice profile = m_dice.among(profiles);
    setChannelLogFrequency(channel, logFrequencyFromCode(m_dice.below(frequencyCount)), profile);
}

void eRandomTuner::setGroupRate()
{
    // The draw hits "off" or a code beyond it in 4 of frequencyCount + 3 cases.
    const int group = m_dice.below(theLogMap->logGroups.size());
    // Codes beyond the last are "off", which makes room again.
    setGroupLogFrequency(group, logFrequencyFromCode(m_dice.below(frequencyCount + 3)));
}

void eRandomTuner::undo()
{
    // With nothing to undo the position stays as it is, and the test then expects an unchanged
    // screen. The same holds for redo.
    theUndoHistory->undo();
}

void eRandomTuner::redo()
{
    theUndoHistory->redo();
}
