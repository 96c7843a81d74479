/*
 * Serves the blocks of a program, whose records differ by type, by picking the handler for a type
 * and leaving the work to it. An existing block is identified by the type in its record, a new one
 * by the kind parameter, and both use the same numbers. Describing, remapping and XML output need
 * only a known type, while editing also needs a record that passes handlerOfSound(). In XML a
 * block is known by its type name instead of the number.
 */
#include "Model/Elements/ProgramAdapter.h"

#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/ElementXml.h"
#include "Model/Project/ProjectXml.h"

#include <algorithm>

eProgramAdapter::eProgramAdapter() : eAdapter{"", "<program>", "strell_bug", 255}
{
    addBinding("program", "Program", true);
}

const eBlockHandler* eProgramAdapter::handler(int type) const
{
    // The type is the index into this array, so the order must match the values in blockType.
    const eBlockHandler* handlers[blockType::count] = {&tables, &numbers, &logicals};
    return type >= 0 && type < blockType::count ? handlers[type] : nullptr;
}

const eBlockHandler& eProgramAdapter::handlerForNew(int kindParameter) const
{
    // Clamping keeps the index in range, so there is always a handler to refer to: a kind
    // parameter of -1 gives the first one.
    return *handler(std::clamp(kindParameter, 0, blockType::count - 1));
}

int eProgramAdapter::blockType(int index) const
{
    return record(index)[blockRecord::type];
}

wxString eProgramAdapter::elementLabel(int index) const
{
    // noElement has no record, so it must be ruled out before blockType() reads one.
    const eBlockHandler* block = index == noElement ? nullptr : handler(blockType(index));
    return block ? block->label() : wxString{"Program Block"};
}

wxString eProgramAdapter::newElementLabel(int kindParameter) const
{
    return handlerForNew(kindParameter).label();
}

wxString eProgramAdapter::describeFormula(int index) const
{
    const eBlockHandler* block = handler(blockType(index));
    return block ? block->formulaText(record(index)) : wxString{};
}

wxString eProgramAdapter::describeDetails(int index) const
{
    const eBlockHandler* block = handler(blockType(index));
    return block ? block->detailsText(record(index)) : wxString{};
}

wxString eProgramAdapter::defaultName(int kindParameter) const
{
    // Numbered among the blocks of the type, so that the first table is t_table1 whatever numbers the program holds.
    const eBlockHandler& handler = handlerForNew(kindParameter);
    int ofTheType = 0;
    // Adds 1 for each block of the same type; with two tables present the next one gets the number
    // 3.
    for (int index = 0; index < count(); ++index)
        ofTheType += blockType(index) == handler.info().type;
    return numberedName(handler.info().prefix, ofTheType + 1);
}

bool eProgramAdapter::hasEditor(int kindParameter) const
{
    // Editors are registered under the structure name of the handler, and not under the type.
    return theAdapterRegistry->findEditor(handlerForNew(kindParameter).info().structName) != nullptr;
}

const eBlockHandler* eProgramAdapter::handlerOfSound(eByteSpan record) const
{
    const eBlockHandler* block = handler(record[blockRecord::type]);
    // The length is tested first, so holdsTable() sees only records with a full header.
    const bool isSound =
        block && record.size() >= block->headerSize() && (block != &tables || tables.holdsTable(record));
    return isSound ? block : nullptr;
}

bool eProgramAdapter::canEdit(int index) const
{
    const eBlockHandler* block = handlerOfSound(record(index));
    return block && hasEditor(block->info().type);
}

bool eProgramAdapter::editDialog(eElementEdit& edit)
{
    eUberItem& item = edit.items.front();
    // A new item is judged by the kind parameter alone. An existing one has to pass the same test
    // as in canEdit().
    const eBlockHandler* block = edit.isNew ? &handlerForNew(edit.kindParameter) : handlerOfSound(item.data());
    const eElementEditor* editor = block ? theAdapterRegistry->findEditor(block->info().structName) : nullptr;
    // When there is no editor, or the editor answers false, the state keeps its size.
    if (!editor || !(*editor)(edit))
        return false;

    // The header decides how much state the device sets aside for the block.
    item.state().resize(loadU16(&item.data().at(blockRecord::stateSize)));
    return true;
}

bool eProgramAdapter::remapChannels(const eChannelRemap& remap, ePacketBuilder& builder) const
{
    bool changed = false;
    for (int index = 0; index < count(); ++index)
    {
        if (const eBlockHandler* block = handler(blockType(index)))
            changed |= block->remapChannels(remap, builder, record(index), theUberBuffer->itemAddress(array(), index));
    }
    return changed;
}

void eProgramAdapter::writeXml(wxXmlNode* parent) const
{
    wxXmlNode* node = addUArrayVariable(parent, bindings().front().arrayName, array().structName);
    for (int index = 0; index < count(); ++index)
    {
        const eBlockHandler* block = handler(blockType(index));
        // Without a handler there is no type name to write. The test comes before the item is
        // added, so a skipped block leaves no empty item behind.
        if (!block)
            continue;
        wxXmlNode* item = addArrayItem(node);
        addUVariable(item, "type", "eBlockType", block->info().typeName);
        writeItemNameXml(item, array(), index, true);
        block->writeXml(item, record(index), theUberBuffer->itemAddress(array(), index));
    }
}

wxString eProgramAdapter::readElementXml(const wxXmlNode* item, eProjectConversion& conversion)
{
    const wxString typeName = readUVariableValue(item, "type");
    for (int type = 0; type < blockType::count; ++type)
    {
        // Compares with the names that writeXml() puts out, so renaming a type would keep its
        // saved blocks from being read.
        if (typeName == handler(type)->info().typeName)
            return handler(type)->readXml(item, conversion);
    }
    // Reached only when no handler has the name; otherwise the answer is that of the handler's
    // readXml().
    return wxString::Format("Opcode '%s' not recognized.", typeName);
}
