/*
 * Carries out edits of user-defined elements on the configuration image. An edit loads working
 * copies of an element and its nested items, lets a dialog change them, and then, inside one undo
 * step, applies the copies, calls the kind's hook and queues packets in a builder that is
 * committed last. The methods that take a builder do the middle part alone and leave the undo step
 * and the commit to their caller. Elements are not cached here, so an index holds only until the
 * next insertion, removal or move.
 */
#include "Model/Elements/Adapter.h"

#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Image/Upload.h"
#include "Protocol/PacketBuilder.h"

#include <algorithm>
#include <set>

namespace
{
constexpr uint8_t thisProduct = 1 << 3;
// A group number is an element index plus one, held in a uint8_t: 250 elements give numbers up to
// 250, while a limit above 255 would no longer fit.
constexpr int maxElementsOfKind = 250;
}

int eAdapterArrayBinding::nestedCount(int item) const
{
    // Without a count variable the answer is 0, so loadItems gives the level below an empty run.
    return countVariable ? countVariable->getRawValueAt(theUberBuffer->itemAddress(*array, item)) : 0;
}

void eAdapterArrayBinding::setNestedCount(int32_t itemAddress, int count) const
{
    if (countVariable)
        countVariable->setRawValue(getValuePointer(itemAddress), count);
}

eAdapter::eAdapter(const wxString& label, const wxString& namePrefix, const wxString& iconName, uint8_t productMask)
    : m_label{label}, m_plainLabel{label}, m_namePrefix{namePrefix}, m_iconName{iconName},
      m_maximumCount{productMask & thisProduct ? maxElementsOfKind : 0}
{
    m_plainLabel.Replace("&", "");
}

void eAdapter::addBinding(const wxString& arrayName, const wxString& imageArray, bool channelItems,
                          const wxString& countVariable)
{
    const eUberArray& array = theUberBuffer->findUberArray(imageArray);
    const auto field = [&](const wxString& id) -> const eMapItem* {
        return array.elementStruct && !id.empty() ? array.elementStruct->findField(id) : nullptr;
    };
    // The group field is looked up for the first binding alone, as m_bindings is still empty while
    // that argument is built. The array's address is kept, so the arrays of theUberBuffer must
    // stay in place while the adapter lives.
    m_bindings.push_back(
        {arrayName, &array, channelItems, field(countVariable), field(m_bindings.empty() ? "groupId" : "")});
}

int eAdapter::count() const
{
    // A disabled kind answers 0 before its bindings are touched, so loops over count() need no
    // check of their own.
    return isEnabled() ? m_bindings.front().array->itemCount : 0;
}

wxString eAdapter::name(int index) const
{
    return theUberBuffer->readItemName(m_bindings.front().array->firstLayoutIndex + index);
}

eMutableByteSpan eAdapter::record(int index) const
{
    return theUberBuffer->itemBytes(*m_bindings.front().array, index);
}

wxString eAdapter::elementLabel(int) const
{
    return m_plainLabel;
}

wxString eAdapter::newElementLabel(int) const
{
    return m_plainLabel;
}

wxString eAdapter::describeFormula(int) const
{
    return {};
}

wxString eAdapter::describeDetails(int) const
{
    return {};
}

bool eAdapter::canAdd() const
{
    if (count() < m_maximumCount)
        return true;
    showMessageBox(tooManyElementsText(), wxOK | wxICON_EXCLAMATION);
    return false;
}

wxString eAdapter::tooManyElementsText() const
{
    const wxString kind = elementLabel(noElement);
    return m_maximumCount == 1 ? wxString::Format("Only one %s is supported.", kind)
                               : wxString::Format("Too many elements of type %s. Max: %i.", kind, m_maximumCount);
}

wxString eAdapter::defaultName(int) const
{
    return numberedName(m_namePrefix);
}

wxString eAdapter::numberedName(const wxString& prefix, std::optional<int> first) const
{
    std::set<wxString> used;
    for (int index = 0; index < count(); ++index)
        used.insert(name(index));
    // The search starts behind the count: with three elements named T_1, T_2 and T_4, number 4 is
    // taken and the result is T_5. It ends because the set of used names is finite.
    for (int number = first.value_or(count() + 1);; ++number)
    {
        if (const wxString candidate = wxString::Format("%s%i", prefix, number); !used.contains(candidate))
            return candidate;
    }
}

wxString eAdapter::uniqueName(int index) const
{
    const wxString original = name(index);
    const wxString base = original.Left(original.find_last_not_of("0123456789") + 1);
    unsigned number = 1;
    // Trailing digits are counted on: "Pump7" gives "Pump8". With no digits, or with more than an
    // unsigned holds, counting starts from 1, so "Pump" gives "Pump2".
    if (!original.Mid(base.length()).ToUInt(&number))
        number = 1;
    while (true)
    {
        const wxString candidate = base + wxString::Format("%u", ++number);
        if (utf8Length(candidate) > maxElementNameBytes)
            return truncateToUtf8Length(candidate, maxElementNameBytes);
        if (!theAdapterRegistry->isNameUsed(candidate))
            return candidate;
    }
}

std::vector<uint16_t> eAdapter::channelsOf(int index) const
{
    std::vector<uint16_t> ids;
    for (const eUberItem& level : loadItems(index, 1))
    {
        for (int item = level.firstItem; item < level.firstItem + level.itemCount; ++item)
        {
            const eUberNameEntry entry = theUberBuffer->readItemNameEntry(level.array->firstLayoutIndex + item);
            if (isUnifiedClass(entry.kind))
                ids.push_back(theUberBuffer->getUnifiedChannelId(entry));
        }
    }
    return ids;
}

eUberItems eAdapter::loadItems(int first, int count) const
{
    eUberItems items;
    for (const eAdapterArrayBinding& binding : m_bindings)
    {
        // The counts come from a device, which may claim more nested items than there are.
        first = std::clamp(first, 0, binding.array->itemCount);
        // first may equal itemCount: with count 0 that is the empty run at the end where onNew and
        // createNamed append.
        count = std::clamp(count, 0, binding.array->itemCount - first);
        theUberBuffer->loadItem(items.emplace_back(), *binding.array, first, count);

        const auto nestedItems = [&](int begin, int end) {
            int sum = 0;
            for (int item = begin; item < end; ++item)
                sum += binding.nestedCount(item);
            return sum;
        };
        // Moves the run to the next level. With nested counts 2, 3 and 1 and a run of items 1 and
        // 2, count becomes 3 + 1 = 4, then first becomes 2, the items owned by item 0. The count
        // has to be taken first, as it needs the old value of first.
        count = nestedItems(first, first + count);
        first = nestedItems(0, first);
    }
    return items;
}

bool eAdapter::hasEditor(int) const
{
    return isEnabled() && theAdapterRegistry->findEditor(m_bindings.front().array->structName);
}

bool eAdapter::canEdit(int) const
{
    return hasEditor(0);
}

bool eAdapter::editDialog(eElementEdit& edit)
{
    // hasEditor guards the dereference. A kind that overrides hasEditor to answer true without a
    // registered editor must override this method too.
    return hasEditor(edit.kindParameter) &&
           (*theAdapterRegistry->findEditor(m_bindings.front().array->structName))(edit);
}

bool changeElements(const wxString& stepName, std::unique_ptr<eCustomUndo> payload,
                    const std::function<bool(ePacketBuilder&)>& change)
{
    ePacketBuilder builder;
    // The change runs inside record and fills the builder, so the builder is complete only after
    // record returns.
    if (!theUndoHistory->record(stepName, std::move(payload), [&] { return change(builder); }))
        return false;
    // A send that fails is the link's to report; the image keeps the change.
    theUberBuffer->commitEdits(builder);
    theUberBuffer->printEditCounters();
    return true;
}

bool eAdapter::applyElement(const eUberItems& items, ePacketBuilder& builder)
{
    if (!theUberBuffer->applyItems(items, builder))
        return false;
    // A loadedCount of 0 marks a run that replaces nothing, hence an insertion. onEdit marks its
    // items as loaded, so the hook stays silent for it.
    if (items.front().loadedCount == 0)
        onElementsInserted(builder, items.front().firstItem);
    return true;
}

bool eAdapter::runEdit(eElementEdit edit, std::unique_ptr<eCustomUndo> payload)
{
    // A cancelled dialog ends here, before any undo step exists.
    return editDialog(edit) && changeElements(edit.title, std::move(payload), [&](ePacketBuilder& builder) {
               // The element goes first: if it is refused, no variable has been written yet, and
               // changeElements requires that a false answer leaves everything unchanged.
               if (!applyElement(edit.items, builder))
                   return false;
               for (const eVariableEdit& change : edit.variables)
               {
                   // The copy checks no size, so the bytes must not exceed what the variable
                   // holds.
                   std::ranges::copy(change.bytes, getValuePointer(change.variable->offset));
                   prepareVariable(builder, *change.variable);
               }
               return true;
           });
}

int eAdapter::onNew(int kindParameter, std::unique_ptr<eCustomUndo> payload)
{
    const int index = count();
    // The edit refers to these items and does not own them, so they must outlive runEdit.
    eUberItems items = loadItems(index, 0);
    const wxString title = "New " + newElementLabel(kindParameter);
    const bool added =
        runEdit({*this, noElement, items, title, kindParameter, true, defaultName(kindParameter)}, std::move(payload));
    return added ? index : noElement;
}

bool eAdapter::onEdit(int index, std::unique_ptr<eCustomUndo> payload)
{
    eUberItems items = loadItems(index, 1);
    markUberItemsLoaded(items);
    return runEdit({*this, index, items, "Edit " + elementLabel(index), 0, false, name(index)}, std::move(payload));
}

int eAdapter::onDuplicate(int index, std::unique_ptr<eCustomUndo> payload)
{
    eUberItems items = loadItems(index, 1);
    commitUberItemNames(items);
    const wxString title = "Duplicate " + elementLabel(index);
    // The copy counts as the element right behind the original: duplicating element 4 answers 5.
    return runEdit({*this, noElement, items, title, 0, false, uniqueName(index)}, std::move(payload)) ? index + 1
                                                                                                      : noElement;
}

void eAdapter::onDelete(int first, int count, std::unique_ptr<eCustomUndo> payload)
{
    // The label is built before the change runs, while the element still exists. For several
    // elements noElement asks for the label of the kind.
    changeElements("Delete " + elementLabel(count == 1 ? first : noElement), std::move(payload),
                   [&](ePacketBuilder& builder) { return removeElements(first, count, builder); });
}

bool eAdapter::moveUp(int index, std::unique_ptr<eCustomUndo> payload)
{
    // Moving up is an exchange seen from the element above. For element 0 the index becomes -1,
    // which exchangeWithNext refuses, so no undo step is made.
    return changeElements("Move " + elementLabel(index) + " up", std::move(payload),
                          [&](ePacketBuilder& builder) { return exchangeWithNext(index - 1, builder); });
}

bool eAdapter::moveDown(int index, std::unique_ptr<eCustomUndo> payload)
{
    return changeElements("Move " + elementLabel(index) + " down", std::move(payload),
                          [&](ePacketBuilder& builder) { return exchangeWithNext(index, builder); });
}

int eAdapter::createNamed(const wxString& name, uint8_t firstDataByte, ePacketBuilder& builder)
{
    const int index = count();
    eUberItems items = loadItems(index, 0);
    items.front().initNew(nameKind::plain, 0, name);
    // Written after initNew, on top of what that leaves in the record.
    items.front().data().at(0) = firstDataByte;
    return applyElement(items, builder) ? index : noElement;
}

bool eAdapter::removeElements(int first, int count, ePacketBuilder& builder)
{
    eUberItems items = loadItems(first, count);
    markUberItemsLoaded(items);
    // The run is marked as loaded and then emptied, so applying it puts nothing in the place of
    // existing elements. Since loadItems covers all levels, the nested items go with them.
    clearUberItems(items);
    if (!theUberBuffer->applyItems(items, builder))
        return false;
    onElementsRemoved(builder, first, count);
    return true;
}

bool eAdapter::exchangeWithNext(int index, ePacketBuilder& builder)
{
    // Both neighbours must exist: of five elements, index 4 is refused because 4 + 1 is not below
    // 5.
    if (index < 0 || index + 1 >= count() ||
        !theUberBuffer->exchangeItems(loadItems(index, 1), loadItems(index + 1, 1), builder))
        return false;
    onElementsSwapped(builder, index, index + 1);
    return true;
}

uint8_t eAdapter::getGroup(int index) const
{
    const eMapItem* field = m_bindings.front().groupField;
    return field ? static_cast<uint8_t>(field->getRawValue(record(index).data())) : 0;
}

void eAdapter::setGroup(int index, uint8_t group)
{
    // Writes the image directly and queues nothing; setGroupAndQueue is the variant that also
    // feeds a builder.
    if (const eMapItem* field = m_bindings.front().groupField)
        field->setRawValue(record(index).data(), group);
}

void eAdapter::setGroupAndQueue(int index, uint8_t group, ePacketBuilder& builder)
{
    const eAdapterArrayBinding& binding = m_bindings.front();
    // An unchanged group is skipped, so that no needless packet is queued.
    if (binding.groupField && getGroup(index) != group)
        binding.groupField->setRawValueAt(group, theUberBuffer->itemAddress(*binding.array, index), builder);
}

uint8_t eAdapter::channelClass(size_t, int32_t) const
{
    return nameKind::plain;
}

void eAdapter::markChannelsUsed(int, std::vector<bool>&) const {}

void eAdapter::updateChannels(int) {}

// The image already holds the change when this hook and the two below are called, so an override
// sees the new order. What it queues goes out with the same builder.
void eAdapter::onElementsInserted(ePacketBuilder&, int) {}

void eAdapter::onElementsRemoved(ePacketBuilder&, int, int) {}

void eAdapter::onElementsSwapped(ePacketBuilder&, int, int) {}
