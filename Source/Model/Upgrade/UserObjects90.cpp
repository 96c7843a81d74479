/*
 * Converts the arrays of one scope into the element arrays of version 90. upgradeUserObjects90()
 * sorts the old arrays by id and hands each to the function for its kind. Groups and switches are
 * converted in place, while tables, numbers and logical functions are moved into one common
 * "program" array, where a type variable tells them apart. Items are moved, not copied, and the
 * emptied arrays are marked as deleted. What cannot be carried over leaves a note in the
 * conversion.
 */
#include "Model/Upgrade/UserObjects90.h"

#include "Common/Numbers.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Channels/UnitRegistry.h"
#include "Model/Image/NameEntry.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Project/ProjectXml.h"
#include "Model/Upgrade/NodeValues.h"

namespace
{

// Numbers and tables give a signed value with a unit and decimal places.
void addChannelDescription(wxXmlNode* item)
{
    // Cut to eight bits before use, so that the factor and the stored number of places come from
    // the same value.
    const auto places = static_cast<uint8_t>(readVariableInt(item, "decimalPlaces"));
    addUnitText90(item);
    addValueUVariable(item, "factor", doubleToString(decimalPlacesScale(places)));
    addValueUVariable(item, "decimalPlaces", intToString(places));
    addUVariable(item, "isSigned", "bool", "1");
}

// The two limits move from two channel fields into a constant and the two halves of the times.
void upgradeHysteresis(wxXmlNode* operation)
{
    // All three targets must exist before anything is written; otherwise an operation could end up
    // with only part of its limits.
    if (!findVariable(operation, "time1") || !findVariable(operation, "time2") || !findVariable(operation, "const1"))
        return;
    // The lower limit is split into 16-bit halves, the high one in time1. 70000 is 1 * 65536 +
    // 4464 and gives 1 and 4464. As unsigned, -1 gives 65535 in both halves.
    const auto lower = static_cast<uint32_t>(readVariableInt(operation, "channel3"));
    writeVariableValue(operation, "time1", intToString(static_cast<uint16_t>(lower >> 16)));
    writeVariableValue(operation, "time2", intToString(static_cast<uint16_t>(lower)));
    writeVariableValue(operation, "const1", intToString(readVariableInt(operation, "channel2")));
}

void upgradeOperations90(wxXmlNode* item)
{
    constexpr int hysteresisOperation = 16;

    wxXmlNode* operations = findXmlChild(item, "program");
    if (!operations)
        return;
    // The item's own "program" child becomes its list of operations. It is not the scope's
    // "program" array, into which the item itself is moved.
    operations->SetName("uarrayVariable");
    setXmlAttr(operations, "id", "operations");
    for (wxXmlNode* operation : xmlChildren(operations, "item"))
    {
        // The flags are laid out anew from two sources: bit 0 of edgeFlags goes to bit 1, and bit
        // 1 of the old flags goes to bit 0. With edgeFlags 1 and flags 2 the result is 3; with
        // edgeFlags 1 and flags 0 it is 2. Both are read before flags is overwritten, and its
        // other bits are dropped.
        const int polarity = readVariableInt(operation, "edgeFlags") & 1;
        const int startsGroup = readVariableInt(operation, "flags") >> 1 & 1;
        writeVariableValue(operation, "flags", intToString(polarity << 1 | startsGroup));
        if (readVariableInt(operation, "type") == hysteresisOperation)
            upgradeHysteresis(operation);
    }
}

// Takes the item out of its old array, so callers walk a list of items collected beforehand.
void moveIntoProgram(wxXmlNode* program, wxXmlNode* item, const wxString& blockType)
{
    addValueUVariable(item, "type", blockType);
    upgradeItemName90(item);
    reparentXmlNode(item, program);
}

// The n-th item describes the n-th table of the scope.
void upgradeTables90(eProjectConversion& conversion, wxXmlNode* program, wxXmlNode* array,
                     const std::vector<wxXmlNode*>& tables)
{
    const std::vector<wxXmlNode*> items = xmlChildren(array);
    // Pairing goes by position alone. With three items and five tables, three pairs are made and
    // two tables are left over.
    const size_t pairs = std::min(items.size(), tables.size());
    for (size_t i = 0; i < pairs; ++i)
    {
        tables[i]->SetName("utable");
        // The cells go into their item first, so that they travel with it into the program.
        reparentXmlNode(tables[i], items[i]);
        moveIntoProgram(program, items[i], "Table");
        addChannelDescription(items[i]);
    }

    // Items without a table stay in the old array and are set aside with it below.
    for (const wxXmlNode* item : std::span{items}.subspan(pairs))
        conversion.addNote(wxString::Format("Table '%s' has no data. Skipped.", readVariableValue(item, "name")));
    for (wxXmlNode* table : std::span{tables}.subspan(pairs))
    {
        // A slot that was never used is an empty element.
        if (table->GetChildren())
            conversion.addNote(wxString::Format("Table '%s' has no description. Skipped.", getXmlAttr(table, "id")));
        markDeleted(table);
    }
    markDeleted(array);
}

void upgradeNumbers90(wxXmlNode* program, wxXmlNode* array)
{
    for (wxXmlNode* item : xmlChildren(array))
    {
        moveIntoProgram(program, item, "Number");
        upgradeOperations90(item);
        // Only numbers get a method; logical functions get neither that nor a channel description.
        addValueVariable(item, "method", "0");
        addChannelDescription(item);
    }
    markDeleted(array);
}

void upgradeLogicalFunctions90(wxXmlNode* program, wxXmlNode* array)
{
    for (wxXmlNode* item : xmlChildren(array))
    {
        moveIntoProgram(program, item, "Logical");
        upgradeOperations90(item);
    }
    markDeleted(array);
}

// No kind of element reads them.
void upgradeSwitches90(eProjectConversion& conversion, wxXmlNode* array)
{
    // The notes are made while the items still have their old form, since makeElementArray()
    // changes the element that holds the name.
    for (const wxXmlNode* item : xmlChildren(array))
        conversion.addNote(
            wxString::Format("Switch '%s' is no longer supported. Skipped.", readVariableValue(item, "name")));
    makeElementArray(array, "switches");
}

}

// Accepts null, so that callers can pass on an array the project lacks. Each call adds the prefix
// again, so an element should be marked once.
void markDeleted(wxXmlNode* element)
{
    if (element)
        element->SetName("deleted-" + element->GetName());
}

void makeElementArray(wxXmlNode* array, const wxString& newId)
{
    if (!array)
        return;
    array->SetName("uarrayVariable");
    setXmlAttr(array, "id", newId);
    for (wxXmlNode* item : xmlChildren(array))
        upgradeItemName90(item);
}

void upgradeItemName90(wxXmlNode* item)
{
    if (wxXmlNode* name = findVariable(item, "name"))
        name->SetName("uvariable");
}

// Writes the quantity's name and the unit's name joined by a bar. Quantity 0 and numbers beyond
// the registry's list give no unit text, so the registry has to be filled before the upgrade runs.
void addUnitText90(wxXmlNode* item)
{
    const auto quantity = static_cast<uint8_t>(readVariableInt(item, "quantity"));
    const auto unit = static_cast<uint8_t>(readVariableInt(item, "unit"));
    const std::vector<eQuantity>& quantities = theUnitRegistry->quantities();
    if (quantity != 0 && quantity < quantities.size())
        addValueUVariable(item, "unitx",
                          quantities[quantity].name + "|" + theUnitRegistry->getUnitXmlName(quantity, unit));
}

void upgradeUserObjects90(eProjectConversion& conversion, wxXmlNode* scope)
{
    // Looking up an id that is missing inserts a null pointer, which is how the functions below
    // learn that the project has no such array. Where two arrays share an id, the later one is
    // used.
    std::map<wxString, wxXmlNode*> arrays;
    for (wxXmlNode* array : xmlChildren(scope, "arrayVariable"))
    {
        const wxString id = getXmlAttr(array, "id");
        debugTrace("attrId: '%ls'\n", id);
        arrays[id] = array;
    }

    makeElementArray(arrays["groups"], "groups");
    upgradeSwitches90(conversion, arrays["momentarySwitches"]);
    upgradeTransmitFrames90(arrays["canbusExports"]);
    upgradeReceiveFrames90(conversion, arrays["canbusMobs"], arrays["canbusInputs"]);

    // Blocks are appended in the order of these calls: tables, then numbers, then logical
    // functions.
    wxXmlNode* program = addUArrayVariable(scope, "program", "eBlock");
    upgradeTables90(conversion, program, arrays["tables"], xmlChildren(scope, "table"));
    upgradeNumbers90(program, arrays["numbers"]);
    upgradeLogicalFunctions90(program, arrays["functions"]);
}
