#pragma once

#include "Model/Description/ChannelSpace.h"
#include "Model/Description/ConfigNode.h"
#include "Model/Image/MapItem.h"
#include "Model/Tables/MapTable.h"

#include <deque>
#include <optional>
#include <vector>

struct eChannelDef;
class eProjectConversion;
struct eStructDef;

// The sensor wizard that a structure's table offers.
enum class eSensorWizardKind : uint8_t
{
    None,
    Pressure,
    Temperature
};

// Where in a chain of base structures a field is declared.
struct eFieldRef
{
    eStructDef* owner = nullptr;
    int index = 0;
};

// A field of type "channel" somewhere in an instance: the field, and where the structure that declares it starts in the
// instance.
struct eChannelField
{
    int structOffset = 0;
    const eMapItem* item = nullptr;
};

// A record type of the firmware description: its fields, tables and channels, the byte layout of an instance, and the
// operations on one instance.
struct eStructDef
{
    wxString id;
    wxString name;
    wxString label;              // The name with "&" before its mnemonic.
    std::deque<eMapItem> fields; // Its own, as declared; an array is one item an element. Addresses are stable.
    std::vector<eMapItem*> layoutOrder;
    std::vector<eMapItem*> vLengthFields; // The bases' first.
    std::vector<eMapTable> tables;        // Its own and those of its structure-typed fields; never a base's.
    std::deque<eChannelDef> channels;     // Likewise. Addresses are stable.
    eChannelSpace channelTotals;
    int size = 0;
    int fixedSize = 0; // Without the variable-length part.
    int baseIndex = -1;
    bool align4 = false;
    bool abstract = false;
    uint8_t exported = 1;
    uint16_t stateSize = 0; // The run-time state that the device keeps for an instance.
    uint8_t stateAlign = 1;
    eCScope scope; // The outline of one instance.
    eControlBlock controls;
    eSensorWizardKind wizard = eSensorWizardKind::None;
    wxString wizardName;
    eMapItem* sensorTypeField = nullptr;

    eStructDef();
    ~eStructDef();
    eStructDef(const eStructDef&) = delete;
    eStructDef& operator=(const eStructDef&) = delete;

    void addChannel(eChannelDef&& channel);
    // Places the fields and resolves their links. The structures before this one must have been laid out.
    void computeLayout();
    // Once the channel ids are final: the fields' default channels and the tables' axis channels.
    void resolveChannels();

    eStructDef* getBase() const;
    // The channel fields of an instance, in the order of a walk through its own fields, each structure-typed one
    // walked in turn, and then through those of its bases. Made when first asked for, from the layout. GUI thread.
    const std::vector<eChannelField>& channelFields() const;
    // Fields are looked up here and then in the bases; null when there is none.
    eMapItem* findField(const wxString& fieldId) const;
    eMapItem* getField(const wxString& fieldId) const { return findField(fieldId); }
    eFieldRef findFieldRef(const wxString& fieldId) const;
    // For a field that descriptions older than `version` lack: those get an item that reads as `defaultValue`.
    eMapItem* findFieldSince(const wxString& fieldId, int version, int32_t defaultValue) const;
    const eMapItem* findStructFieldAt(int spaceClass, uint16_t slotOffset) const;
    int findTableIndex(const wxString& tableId) const; // -1 when there is none.
    int indexOfTable(const wxString& tableId) const { return findTableIndex(tableId); }

    // Writes the defaults and binds the tables' axes. Returns the index after the instance's tables.
    int initInstance(const eInstance& instance) const;
    void readValuesXml(const wxXmlNode& node, const eInstance& instance, eProjectConversion& conversion) const;
    // Appends to `node`. `depth` counts the structure-typed items passed on the way to the instance.
    void writeValuesXml(wxXmlNode& node, const eInstance& instance, int depth = 0) const;
    uint16_t findInstanceChannelId(const eChannelSpace& channelIds, const wxString& channelName) const;

private:
    void resolveLinks(eMapItem& field) const;

    mutable std::optional<std::vector<eChannelField>> m_channelFields;
    void resolveAxisChannel(eAxisChannelRef& axis) const;
};

// Binds an axis to the channel of the log map that has its name. A name that no channel has binds it to the deleted
// channel, with a warning.
void bindAxisToLogChannel(eAxisChannelRef& axis);
