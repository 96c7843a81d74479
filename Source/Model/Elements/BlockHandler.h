#pragma once

#include "Model/Elements/ProgramOperation.h"
#include "Model/Image/UberItem.h"

class eProjectConversion;
class wxXmlNode;

// The type byte of a block in the program: which handler reads its record.
namespace blockType
{
constexpr int table = 0;
constexpr int number = 1;
constexpr int logical = 2;
constexpr int count = 3;
}

// Where the fields lie in a block's record. The header of the type's structure is followed by the operations or the
// packed table.
namespace blockRecord
{
constexpr size_t length = 0;    // u16, without the first six bytes.
constexpr size_t stateSize = 2; // u16
constexpr size_t type = 4;
constexpr size_t group = 5;

// Numbers only.
constexpr size_t decimalPlaces = 6;
constexpr size_t format = 7;
constexpr size_t method = 8;
}

struct eBlockTypeInfo
{
    int type;
    const char* menuLabel;
    const char* prefix; // Of default names.
    const char* iconName;
    const char* typeName; // In project files.
    const char* structName;
};

// All that differs between the types of block in the device's program. A record may come from a device, and may be
// shorter than its type needs.
class eBlockHandler
{
public:
    virtual ~eBlockHandler() = default;

    const eBlockTypeInfo& info() const { return m_info; }
    wxString label() const;
    size_t headerSize() const;

    virtual wxString formulaText(eByteSpan record) const = 0;
    virtual wxString detailsText(eByteSpan record) const;
    virtual uint8_t outputChannelClass(eByteSpan record) const = 0;

    // These take a block in the image.
    virtual bool remapChannels(const eChannelRemap& remap, ePacketBuilder& builder, eByteSpan record,
                               int32_t address) const = 0;
    virtual void writeXml(wxXmlNode* item, eByteSpan record, int32_t address) const;

    // Appends a block to the image. Answers with the reason when it cannot.
    virtual wxString readXml(const wxXmlNode* item, eProjectConversion& conversion) const = 0;

protected:
    explicit eBlockHandler(const eBlockTypeInfo& info);

    const eStructDef& headerStruct() const { return m_struct; }
    void writeRecordHeader(eMutableByteSpan record, size_t stateSize) const;

    // Fills in the block at the end of the program, which starts at `offset`: fields, name, channel and header.
    wxString readBlockXml(const wxXmlNode* item, size_t offset, size_t stateSize, eProjectConversion& conversion) const;

private:
    eBlockTypeInfo m_info;
    const eStructDef& m_struct;
};

// A look-up table of one or two channels.
class eTableHandler : public eBlockHandler
{
public:
    eTableHandler();

    wxString formulaText(eByteSpan record) const override;
    wxString detailsText(eByteSpan record) const override;
    uint8_t outputChannelClass(eByteSpan record) const override;
    bool remapChannels(const eChannelRemap& remap, ePacketBuilder& builder, eByteSpan record,
                       int32_t address) const override;
    void writeXml(wxXmlNode* item, eByteSpan record, int32_t address) const override;
    wxString readXml(const wxXmlNode* item, eProjectConversion& conversion) const override;

    // Whether the record holds the whole table that its header speaks of.
    bool holdsTable(eByteSpan record) const;
};

// The two types of block that are a list of operations.
class eOperationsHandler : public eBlockHandler
{
public:
    // Makes a working copy a new block with the defaults of its structure, and no operations.
    void initNew(eUberItem& item, const wxString& name) const;

    eProgramOperations loadOperations(eByteSpan record) const;
    void saveOperations(eUberItem& item, eOperationView operations) const;

    bool remapChannels(const eChannelRemap& remap, ePacketBuilder& builder, eByteSpan record,
                       int32_t address) const override;
    void writeXml(wxXmlNode* item, eByteSpan record, int32_t address) const override;
    wxString readXml(const wxXmlNode* item, eProjectConversion& conversion) const override;

protected:
    eOperationsHandler(const eBlockTypeInfo& info, const wxString& operationStructName);

    virtual eProgramOperation fromDevice(eByteSpan record) const = 0;
    virtual void toDevice(eMutableByteSpan record, const eProgramOperation& operation) const = 0;

private:
    size_t operationCount(eByteSpan record) const;
    size_t operationOffset(size_t index) const;

    const eStructDef& m_operationStruct;
};

// A sum of products of channels and constants.
class eNumberHandler : public eOperationsHandler
{
public:
    eNumberHandler();

    wxString formulaText(eByteSpan record) const override;
    wxString detailsText(eByteSpan record) const override;
    uint8_t outputChannelClass(eByteSpan record) const override;

protected:
    eProgramOperation fromDevice(eByteSpan record) const override { return numberFromDevice(record); }
    void toDevice(eMutableByteSpan record, const eProgramOperation& operation) const override;
};

// An "or" of "and"s of conditions, edges and timers.
class eLogicalHandler : public eOperationsHandler
{
public:
    eLogicalHandler();

    wxString formulaText(eByteSpan record) const override;
    uint8_t outputChannelClass(eByteSpan record) const override;

protected:
    eProgramOperation fromDevice(eByteSpan record) const override { return logicalFromDevice(record); }
    void toDevice(eMutableByteSpan record, const eProgramOperation& operation) const override;
};
