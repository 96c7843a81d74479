#include "Model/Elements/BlockHandler.h"

#include "Common/Xml.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/ElementXml.h"
#include "Model/Elements/FormulaText.h"
#include "Model/Image/ChannelRemap.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Project/ProjectXml.h"

eBlockHandler::eBlockHandler(const eBlockTypeInfo& info)
    : m_info{info}, m_struct{theMemoryMap->findStructChecked(info.structName)}
{
}

wxString eBlockHandler::label() const
{
    wxString text = m_info.menuLabel;
    text.Replace("&", "");
    return text;
}

size_t eBlockHandler::headerSize() const
{
    return std::max<size_t>(m_struct.size, uber::recordHeaderSize);
}

wxString eBlockHandler::detailsText(eByteSpan) const
{
    return {};
}

void eBlockHandler::writeXml(wxXmlNode* item, eByteSpan record, int32_t address) const
{
    if (record.size() >= headerSize())
        m_struct.writeValuesXml(*item, {address});
}

void eBlockHandler::writeRecordHeader(eMutableByteSpan record, size_t stateSize) const
{
    storeU16(&record[blockRecord::length], static_cast<uint16_t>(record.size() - uber::recordHeaderSize));
    storeU16(&record[blockRecord::stateSize], static_cast<uint16_t>(stateSize));
    record[blockRecord::type] = static_cast<uint8_t>(m_info.type);
}

wxString eBlockHandler::readBlockXml(const wxXmlNode* item, size_t offset, size_t stateSize,
                                     eProjectConversion& conversion) const
{
    const eUberArray& program = theUberBuffer->findUberArray("Program");
    if (!theUberBuffer->appendRegionSpace(program.runtimeRegion, stateSize))
        return uberBufferFullText;
    readItemFieldsXml(item, m_struct, uberAddress(program.settingsRegion, static_cast<int>(offset)), conversion);

    const eMutableByteSpan record = theUberBuffer->regionBytes(program.settingsRegion).subspan(offset);
    writeRecordHeader(record, stateSize);
    const uint8_t channelClass = outputChannelClass(record);
    if (!isUnifiedClass(channelClass))
        return "The output format is unknown.";
    return readItemNameXml(item, program, channelClass, conversion);
}

eOperationsHandler::eOperationsHandler(const eBlockTypeInfo& info, const wxString& operationStructName)
    : eBlockHandler{info}, m_operationStruct{theMemoryMap->findStructChecked(operationStructName)}
{
}

size_t eOperationsHandler::operationCount(eByteSpan record) const
{
    const bool hasOperations = record.size() > headerSize() && m_operationStruct.size > 0;
    return hasOperations ? (record.size() - headerSize()) / m_operationStruct.size : 0;
}

size_t eOperationsHandler::operationOffset(size_t index) const
{
    return headerSize() + index * m_operationStruct.size;
}

void eOperationsHandler::initNew(eUberItem& item, const wxString& name) const
{
    item.data().assign(headerSize(), 0);
    const eScratchScope scratch{item.data().data()};
    headerStruct().initInstance({scratchAddress});
    saveOperations(item, {});
    item.setNumberName(outputChannelClass(item.data()), name, info().type == blockType::number, 0, 0);
}

eProgramOperations eOperationsHandler::loadOperations(eByteSpan record) const
{
    eProgramOperations operations;
    for (size_t index = 0; index < operationCount(record); ++index)
        operations.push_back(fromDevice(record.subspan(operationOffset(index), m_operationStruct.size)));
    return operations;
}

void eOperationsHandler::saveOperations(eUberItem& item, eOperationView operations) const
{
    const size_t stateSize = operations.size() * m_operationStruct.stateSize;
    item.state().resize(stateSize);
    item.data().resize(operationOffset(operations.size()));
    const eMutableByteSpan record = item.data();
    for (size_t index = 0; index < operations.size(); ++index)
        toDevice(record.subspan(operationOffset(index), m_operationStruct.size), operations[index]);
    writeRecordHeader(record, stateSize);
}

bool eOperationsHandler::remapChannels(const eChannelRemap& remap, ePacketBuilder& builder, eByteSpan record,
                                       int32_t address) const
{
    bool changed = false;
    for (size_t index = 0; index < operationCount(record); ++index)
        changed |=
            remap.remapStructChannels(builder, m_operationStruct, address + static_cast<int>(operationOffset(index)));
    return changed;
}

void eOperationsHandler::writeXml(wxXmlNode* item, eByteSpan record, int32_t address) const
{
    eBlockHandler::writeXml(item, record, address);
    wxXmlNode* operations = addUArrayVariable(item, "operations", m_operationStruct.id);
    for (size_t index = 0; index < operationCount(record); ++index)
        m_operationStruct.writeValuesXml(*addArrayItem(operations),
                                         {address + static_cast<int>(operationOffset(index))});
}

wxString eOperationsHandler::readXml(const wxXmlNode* item, eProjectConversion& conversion) const
{
    const wxXmlNode* list = findXmlChildById(item, "uarrayVariable", "operations");
    if (!list)
        return wxString::Format("%sHandler does not have 'operations' sub uarray.", info().typeName);

    const std::vector<wxXmlNode*> operations = xmlChildren(list, "item");
    const uint8_t region = theUberBuffer->programRegion();
    const auto offset = theUberBuffer->appendRegionSpace(region, operationOffset(operations.size()));
    if (!offset)
        return uberBufferFullText;
    for (size_t index = 0; index < operations.size(); ++index)
        readItemFieldsXml(operations[index], m_operationStruct,
                          uberAddress(region, static_cast<int>(*offset + operationOffset(index))), conversion);
    return readBlockXml(item, *offset, operations.size() * m_operationStruct.stateSize, conversion);
}

eNumberHandler::eNumberHandler()
    : eOperationsHandler{{blockType::number, "&Number", "n_number", "strell_counter", "Number", "eNumber"},
                         "eNumberOperation"}
{
}

wxString eNumberHandler::formulaText(eByteSpan record) const
{
    return numberFormula(loadOperations(record));
}

wxString eNumberHandler::detailsText(eByteSpan record) const
{
    constexpr const char* formats[] = {"", "s8", "s16", "s32"};
    return formats[outputChannelClass(record)];
}

uint8_t eNumberHandler::outputChannelClass(eByteSpan record) const
{
    return record.size() > blockRecord::format ? unifiedChannelClass(record[blockRecord::format]) : nameKind::plain;
}

void eNumberHandler::toDevice(eMutableByteSpan record, const eProgramOperation& operation) const
{
    numberToDevice(record, operation);
}

eLogicalHandler::eLogicalHandler()
    : eOperationsHandler{{blockType::logical, "Logical &Function", "f_logical", "strell_fn", "Logical", "eLogical"},
                         "eLogicalOperation"}
{
}

wxString eLogicalHandler::formulaText(eByteSpan record) const
{
    return logicalFormula(loadOperations(record));
}

uint8_t eLogicalHandler::outputChannelClass(eByteSpan) const
{
    return nameKind::x8;
}

void eLogicalHandler::toDevice(eMutableByteSpan record, const eProgramOperation& operation) const
{
    logicalToDevice(record, operation);
}
