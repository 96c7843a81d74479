// The descriptor of one described value (a variable, a structure field, a table's cells, a channel): how it is stored
// in the configuration image, and the reading and writing of it. Everything in an image is big-endian.
#pragma once

#include "Model/Description/ChannelSpace.h"
#include "Model/Description/OverrideVariable.h"
#include "Model/Image/ItemAddress.h"
#include "Model/Image/StorageType.h"

#include <memory>
#include <vector>

class ePacketBuilder;
class eParamList;
class wxXmlNode;
struct eStructDef;

// A structure instance: its bytes, the memory map's index of its first table and its first channel id in each class.
// The default value stands for the whole image, which is the "instance" that holds the variables.
struct eInstance
{
    eItemAddress address = 0;
    int tableIndex = 0;
    eChannelSpace channelIds{};
};

// value x divider / multiplier, rounded half away from zero and held within 32 bits. Not a number gives 0.
int32_t scaleToRaw(double value, double divider, double multiplier = 1);

class eMapItem
{
public:
    eMapItem() = default;
    eMapItem(const eMapItem&) = default;
    eMapItem& operator=(const eMapItem&) = default;
    // Takes the texts, which a copy would allocate again.
    eMapItem(eMapItem&& other) noexcept { *this = std::move(other); }
    eMapItem& operator=(eMapItem&& other) noexcept;
    ~eMapItem() = default;

    // Takes a basic type, a structure or a paramlist of the memory map; warns about any other name.
    void parseStorageType(const wxString& text);
    void setParamList(int index, const wxString& listName);
    // The one-byte code: the storage type, with enumerationFlag for an enumeration.
    uint8_t getStorageCode() const;
    int getStorageSize() const;
    int getLayoutGroup() const;
    bool isStringType() const;
    bool isStruct() const { return storage == eStorageType::structure; }
    const eStructDef* getStruct() const;
    // The memory map's paramlist of an enumeration, else null.
    const eParamList* getParamList() const;
    double getDivider() const { return divider; }
    // The instance that this structure-typed item is, inside the given one.
    eInstance instanceIn(const eInstance& parent = {}) const;

    // `base` is the start of the image, structure instance or buffer that holds the item; the offset is added.
    uint8_t* getValuePtr(uint8_t* base) const { return base + offset; }
    int32_t getRawValue(const uint8_t* base) const;
    void setRawValue(uint8_t* base, int32_t raw) const;
    double getScaledValue(const uint8_t* base) const;
    void setScaledValue(uint8_t* base, double value) const;
    wxString getStringValue(const uint8_t* base) const;
    void setStringValue(uint8_t* base, const wxString& text) const;
    bool getBool(const uint8_t* base) const;
    void setBool(uint8_t* base, bool value) const;

    // `address` is that of the holder; 0 for a variable.
    int32_t getRawValueAt(eItemAddress address = 0) const;
    wxString getStringValueAt(eItemAddress address = 0) const;
    // Writes the value and queues the write for the device (nothing is queued for the scratch buffer).
    void setRawValueAt(int32_t raw, eItemAddress address, ePacketBuilder& builder) const;
    bool isDefaultAt(eItemAddress address = 0) const;
    void resetToDefault(const eInstance& holder = {}) const;
    // Turns the channel name in defaultText into defaultRaw, once the channels have their ids.
    void resolveChannelDefault();

    // Project XML. The created nodes belong to the caller.
    void writeValueXml(wxXmlNode& node, const eInstance& holder, int depth) const;
    std::unique_ptr<wxXmlNode> createItemXml(const eInstance& holder, int depth) const;
    std::unique_ptr<wxXmlNode> createVariableXml(const eInstance& holder, int depth) const;

    // Names in the firmware's C headers; a structure is named by its id.
    wxString getCTypeName() const;
    wxString getCMemberName() const;
    wxString getScaleSuffix() const;

    wxString id;
    wxString fullId; // As the description wrote it: without element number or path.
    wxString name;
    wxString unit; // "=field" names a unit override field.
    wxString displayName;

    eStorageType storage = eStorageType::undefined; // For an enumeration, the storage of its paramlist.
    bool isEnumeration = false;                     // The type is a paramlist of the memory map.
    wxString typeName;
    int paramListIndex = -1;
    wxString paramListName;
    int structIndex = -1;

    int offset = 0;
    int tableBase = 0;            // Structure-typed: its first table among those of its holder.
    eChannelSpace channelOffsets; // Structure-typed: where its channels start in its holder.

    double divider = 1;
    uint16_t multiplier = 1;
    int32_t defaultRaw = 0;
    wxString defaultText;
    int32_t min = 0;
    int32_t max = 1;
    uint32_t initMask = 0; // What the device initialises again after the item was written.

    bool changed = false; // Edited and not yet sent.
    bool hidden = false;
    bool transient = false;
    bool readonly = false;
    int count = 0; // On the first element of an array, the number of elements; else 0.
    int arrayIndex = 0;
    int radix = 10;
    int vLengthIndex = 255;
    int color = 0;
    wxString countLimitId;
    std::vector<eOverrideVariable> overrides;

    // Links between the fields of one structure: the names as read, and the fields once the structure is laid out.
    wxString decimalPlacesVariableName;
    const eMapItem* decimalPlacesField = nullptr;
    bool isDecimalPlacesSource = false;
    const eMapItem* unitOverrideField = nullptr;
    const eMapItem* unitOverrideUser = nullptr;
    bool isUnitOverrideSource = false;
    wxString maxdpChannelFieldName;
    const eMapItem* maxdpChannelField = nullptr;
    const eMapItem* maxdpUser = nullptr;
    wxString minVariableName;
    const eMapItem* minVariableField = nullptr;
    wxString maxVariableName;
    const eMapItem* maxVariableField = nullptr;
    wxString domainVariableName;
    const eMapItem* domainVariableField = nullptr;
};

// A variable of the memory map.
class eMapVariable : public eMapItem
{
public:
    static constexpr uint16_t noLink = 0xFFFF;

    uint16_t linkIndex = noLink; // Its entry in the name buffer.
};
