/*
 * Turns the XML of structures and scopes into definitions: each variable, table and channel
 * becomes an item plus a node in the outline tree. parseStruct() reads a structure's attributes
 * around one walk of its body; instantiate() dispatches the child elements by name, and groups,
 * variables and channels call it again for their own children. The context handed down says which
 * node, structure and control block the elements belong to. Nested scopes become structures of
 * their own in the memory map, added before any structure that contains them.
 */
#include "Model/Description/StructLayoutBuilder.h"

#include "Common/Numbers.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"
#include "Model/Channels/UnitRegistry.h"
#include "Model/Description/ItemReader.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"

namespace
{
constexpr int defaultArrayCount = 10;
// The variables have no more bytes than this, nor a structure in the uberBuffer. More elements could not be stored, and
// would only take memory: ten million took gigabytes.
constexpr int largestArrayBytes = imageLayout::maxVariableEnd;
// Deeper nesting than this is not laid out anyway; it only bounds the walk below.
constexpr int deepestNesting = 16;
constexpr int maxResourceIndex = 99;
constexpr const wchar_t* leafIcon = L"table3d";

// The fewest bytes an element can take. Structures are laid out only once all of them are read, so their fields are
// added up here.
int leastElementBytes(const eMapItem& item, int depth = 0)
{
    const eStructDef* structure = item.getStruct();
    if (!structure)
        return storageTypeInfo(item.storage).size;
    // Summed in 64 bits, as nested structures can add up past an int. Two 4-byte fields and a base
    // with one 2-byte field give 10; padding is not counted.
    int64_t bytes = 0;
    // Each base and each nested level uses up depth. What lies past the limit counts as 0 bytes,
    // which only makes the estimate lower.
    for (const eStructDef* def = structure; def && depth < deepestNesting; def = def->getBase(), ++depth)
        for (const eMapItem& field : def->fields)
            bytes += leastElementBytes(field, depth + 1);
    return saturate<int>(bytes);
}

int largestArrayCount(const eMapItem& element)
{
    // A structure without fields has 0 bytes and is counted as 1 to avoid a division by zero.
    return largestArrayBytes / std::max(leastElementBytes(element), 1);
}

void readStateLayout(eStructDef& def, const wxXmlNode& element)
{
    int stateAlign = parseInt(getXmlAttr(&element, "stateAlign"), 1);
    // A bad alignment becomes 4, the strictest of the three, before it divides the size below; 0
    // would be a division by zero there.
    if (stateAlign != 1 && stateAlign != 2 && stateAlign != 4)
    {
        debugWarning("'stateAlign'=%i of struct \"%ls\" can only be 1, 2 or 4.", stateAlign, def.id);
        stateAlign = 4;
    }
    const int declaredSize = parseInt(getXmlAttr(&element, "stateSize"), 0);
    // Wide, since rounding up the largest number overflows.
    int64_t stateSize = declaredSize;
    // Rounds up to the next multiple: a size of 10 with an alignment of 4 has a remainder of 2, so
    // 4 - 2 is added and 12 results.
    if (declaredSize % stateAlign != 0)
    {
        debugWarning("'stateSize'=%i must be multiple of 'stateAlign'=%i for struct '%ls' (got %i).", declaredSize,
                     stateAlign, def.id, declaredSize);
        stateSize += stateAlign - declaredSize % stateAlign;
    }
    def.stateAlign = static_cast<uint8_t>(stateAlign);
    def.stateSize = saturate<uint16_t>(stateSize);
}

void readBase(eStructDef& def, const wxString& baseId)
{
    if (baseId.empty())
        return;
    // Finds only structures already in the map, so a base has to be declared before the structures
    // built on it.
    def.baseIndex = theMemoryMap->findStructIndex(baseId);
    const eStructDef* base = def.getBase();
    if (!base)
        debugWarning("Base struct '%ls' not found, while parsing struct '%ls'.", baseId, def.name);
    else if (!base->tables.empty() || !base->channels.empty())
        debugWarning("Struct '%ls' does not inherit the tables and channels of its base '%ls'.", def.name, baseId);
}

void readWizard(eStructDef& def, const wxString& wizardName)
{
    def.wizardName = wizardName;
    if (wizardName == "pressure")
    {
        def.sensorTypeField = def.findField("sensorType");
        if (def.sensorTypeField)
            def.wizard = eSensorWizardKind::Pressure;
        else
            debugWarning("Struct '%ls': field 'sensorType' not found for pressure wizard'.", def.name);
    }
    else if (wizardName == "temperature")
        def.wizard = eSensorWizardKind::Temperature;
    else if (!wizardName.empty())
        debugWarning("Struct '%ls': unknown 'wizard' type '%ls'.", def.name, wizardName);
}

uint8_t readResourceIndex(const wxXmlNode& element, const char* attribute, int lowest)
{
    // A missing attribute reads as 0. That is a valid master index, but for 'resourceIndex', which
    // starts at 1, it brings a warning.
    const int index = parseInt(getXmlAttr(&element, attribute), 0);
    if (index < lowest || index > maxResourceIndex)
        debugWarning("'%s'=%i is out of range.", attribute, index);
    return static_cast<uint8_t>(index);
}

void readResource(eCGroup& group, const wxXmlNode& element)
{
    const wxString type = getXmlAttr(&element, "resourceType");
    group.resourceIndex = 0;
    group.masterResourceIndex = 0;
    if (type == L"input" || type == L"output")
    {
        group.resourceType = type == L"input" ? eResourceType::input : eResourceType::output;
        group.resourceIndex = readResourceIndex(element, "resourceIndex", 1);
        group.masterResourceIndex = readResourceIndex(element, "masterResourceIndex", 0);
    }
    else if (!type.empty())
        debugWarning("Unrecognized value of 'resourceType' (\"%ls\").", type);
}

// The channel that logs the value a table currently gives.
eChannelDef makeTableChannel(const eMapTable& table, const wxXmlNode& element)
{
    eChannelDef channel;
    channel.id = channel.fullId = table.id;
    channel.displayName = getXmlAttr(&element, "name");
    channel.name = channel.displayText = table.name;
    // The 12-bit types are logged in 16 bits of the same signedness; others are taken over.
    channel.parseStorageType(table.typeName == L"u12" ? L"u16" : table.typeName == L"s12" ? L"s16" : table.typeName);

    // The table's limits are raw values and the gauge shows scaled ones: with multiplier 10 and
    // divider 2, a raw maximum of 50 becomes 250.
    const double scale = table.multiplier / table.divider;
    channel.gaugeMin = channel.defaultGaugeMin = table.min * scale;
    channel.gaugeMax = channel.defaultGaugeMax = table.max * scale;
    channel.minLimit = static_cast<float>(channel.gaugeMin);
    channel.maxLimit = static_cast<float>(channel.gaugeMax);
    // The channel's own attribute goes before the table's divider, and a result below 1 is raised
    // to 1.
    channel.divider = std::max(parseInt(getXmlAttr(&element, "channelDivider"), saturate<int>(table.divider)), 1);
    channel.multiplier = static_cast<uint16_t>(parseInt(getXmlAttr(&element, "channelMultiplier"), table.multiplier));
    channel.unitRef = theUnitRegistry->findUnitByXmlNameOrWarn(table.unit);
    channel.freq = parseLogFrequencyText(getXmlAttr(&element, "channelFreq", "5"));
    channel.minFreq = parseLogFrequencyText(getXmlAttr(&element, "channelMinFreq"));
    channel.color = parseLogChannelColour(channel.id, getXmlAttr(&element, "color"));
    channel.precision = static_cast<uint8_t>(parseInt(getXmlAttr(&element, "channelPrecision"), table.precision));
    return channel;
}
}

wxString eWalkContext::displayPath(const wxString& name) const
{
    return displayPrefix.empty() ? name : displayPrefix + L" " + name;
}

// The list is looked up once, here, so the memory map must hold its param lists before a builder
// is made.
eStructLayoutBuilder::eStructLayoutBuilder() : m_initMaskList(theMemoryMap->findParamList("eInitMask"))
{
    if (!m_initMaskList)
        debugWarning("Paramlist 'eInitMask' not found.");
}

void eStructLayoutBuilder::parseStruct(eStructDef& def, const wxXmlNode& element)
{
    // A "%" marks the mnemonic: "%Gain" gives the label "&Gain" and the name "Gain". The id falls
    // back to the name before the "%" is removed.
    def.name = def.label = getXmlAttr(&element, "name", "undefined structure");
    def.id = getXmlAttr(&element, "id", def.name);
    def.label.Replace(L"%", L"&");
    def.name.Replace(L"%", wxString{});
    def.abstract = parseBool(getXmlAttr(&element, "abstract"), false);
    def.exported = static_cast<uint8_t>(parseInt(getXmlAttr(&element, "export"), 1));
    readStateLayout(def, element);
    readBase(def, getXmlAttr(&element, "base"));
    parseStructBody(def, element);
    // Last, since readWizard() searches the fields that the body has declared and those of the
    // base.
    readWizard(def, getXmlAttr(&element, "wizard"));
}

void eStructLayoutBuilder::parseStructBody(eStructDef& def, const wxXmlNode& element)
{
    instantiate(element, {def.scope, &def, def.controls, {}, L"<struct>"});
}

void eStructLayoutBuilder::instantiate(const wxXmlNode& element, const eWalkContext& context)
{
    for (const wxXmlNode* child : xmlChildren(&element))
    {
        // A <control> that does not parse matches none of the later names and is dropped. Unknown
        // elements are skipped without a warning.
        const wxString& kind = child->GetName();
        if (kind == L"variable")
            instantiateVariable(*child, context);
        else if (kind == L"channel")
            instantiateChannel(*child, context);
        else if (kind == L"group")
            instantiateGroup(*child, context);
        else if (kind == L"table")
            instantiateTable(*child, context);
        else if (kind == L"scope")
            instantiateSubScope(*child, context);
        else if (kind == L"master")
            context.parent.push(std::make_unique<eCMaster>()).name = getXmlAttr(child, "name");
        else if (eControlRule rule; kind == L"control" && rule.parse(*child))
            context.controls.addRule(std::move(rule));
        else if (kind == L"assume")
            context.controls.addAssumption(parseAssumption(*child));
        else if (kind == L"category")
            debugWarning("<category> not supported.");
    }
}

void eStructLayoutBuilder::instantiateVariable(const wxXmlNode& element, const eWalkContext& context)
{
    eMapVariable declared;
    readVariable(declared, element, m_initMaskList);
    if (const wxString count = getXmlAttr(&element, "count"); !count.empty())
    {
        // Limited before any element is made. A count of 0 or less registers nothing.
        const int elements = parseInt(count, defaultArrayCount);
        const int largest = largestArrayCount(declared);
        if (elements > largest)
            debugWarning("'count'=%i is out of range.", elements);
        instantiateArray(declared, std::min(elements, largest), element, context);
        return;
    }

    declared.overrides = parseOverrideVariables(element);
    // Children go below the variable's node, but its name does not join their display names,
    // unlike that of a group or channel.
    eCVariable& node = registerItem(std::move(declared), std::nullopt, element, context);
    if (element.GetChildren())
        instantiate(element, context.below(node, context.displayPrefix));
}

void eStructLayoutBuilder::instantiateArray(const eMapVariable& declared, int count, const wxXmlNode& element,
                                            const eWalkContext& context)
{
    std::vector<std::vector<eOverrideVariable>> overrides;
    for (const wxXmlNode* overrideItem : xmlChildren(&element, "override-item"))
    {
        // The nth 'override-item' belongs to the nth element. With a count of 3 the fourth one
        // warns and ends the reading; with fewer, the remaining elements get none.
        if (std::ssize(overrides) >= count)
        {
            debugWarning("Too many 'override-item's.");
            break;
        }
        overrides.push_back(parseOverrideVariables(*overrideItem));
    }

    // Ids count from 0, names from 1.
    for (int index = 0; index < count; ++index)
    {
        eMapVariable item = declared;
        item.id += std::to_wstring(index);
        item.name = formatIndexedName(declared.name, index);
        item.displayName = formatIndexedName(declared.name, index - 1);
        // Only the first element carries the count, by which readArray() and
        // eStructDef::writeValuesXml() find the array's end; 0 marks the others.
        item.count = index == 0 ? count : 0;
        item.arrayIndex = index;
        if (index < std::ssize(overrides))
            item.overrides = std::move(overrides[index]);
        registerItem(std::move(item), index, element, context);
    }
}

void eStructLayoutBuilder::instantiateGroup(const wxXmlNode& element, const eWalkContext& context)
{
    eCGroup& group = context.parent.push(std::make_unique<eCGroup>());
    group.name = getXmlAttr(&element, "name");
    group.id = getXmlAttr(&element, "id");
    group.icon = getXmlAttr(&element, "icon", "group");
    if (group.name.empty())
        debugWarning("<group>: Attribute 'name' is not defined.");
    readResource(group, element);

    // A ghost group has its node in the tree but is left out of the display names: below "Idle" in
    // "Engine" the prefix is "Engine Idle", and for a ghost still "Engine".
    const bool ghost = parseBool(getXmlAttr(&element, "ghost"), false);
    instantiate(element, context.below(group, ghost ? context.displayPrefix : context.displayPath(group.name)));
}

// A nested scope is a structure without a name of its own, and the one variable of that type.
void eStructLayoutBuilder::instantiateSubScope(const wxXmlNode& element, const eWalkContext& context)
{
    eMapVariable variable;
    variable.id = variable.fullId = getXmlAttr(&element, "id");
    variable.name = variable.displayName = getXmlAttr(&element, "name");
    if (variable.id.empty())
        debugWarning("Attribute 'id' of sub-scope should be specified.");
    if (variable.name.empty())
        debugWarning("Attribute 'name' of sub-scope should be specified.");

    auto def = std::make_unique<eStructDef>();
    // The type id is made of the outer one and the variable's: "fan" in structure "eCooling" gives
    // "eCoolingFan", and so it does in a top-level scope whose path prefix is "cooling".
    const wxString outer = context.owner ? context.owner->id : "e" + upperFirst(context.pathPrefix);
    def->id = def->name = def->label = outer + upperFirst(variable.id);
    // Scopes inside this one are added to the map during this call, and so come before it, as
    // computeLayout() requires.
    parseStructBody(*def, element);
    // The structure goes into the map first, because its id then serves as the variable's type
    // name. The id comes from the returned structure, as `def` is empty after the move.
    variable.parseStorageType(theMemoryMap->addStruct(std::move(def)).id);
    registerItem(std::move(variable), std::nullopt, element, context);
}

void eStructLayoutBuilder::instantiateTable(const wxXmlNode& element, const eWalkContext& context)
{
    eMapTable table;
    readTableDefinition(table, element);

    eCTable& node = context.parent.push(std::make_unique<eCTable>());
    node.id = table.id;
    node.name = getXmlAttr(&element, "name");
    node.icon = leafIcon;
    node.subTableCount = parseInt(getXmlAttr(&element, "numSubTables"), 1);
    if (node.name.empty())
        debugWarning("Attribute 'name' is not defined.");
    if (node.subTableCount != 1)
        debugWarning("Only numSubTables=1 is supported.");

    // Done while `table` is still whole: registerTable() takes it over below.
    if (parseBool(getXmlAttr(&element, "autochannel"), false))
        registerChannel(makeTableChannel(table, element), node, context);
    node.firstTable = registerTable(std::move(table), context);
}

void eStructLayoutBuilder::instantiateChannel(const wxXmlNode& element, const eWalkContext& context)
{
    eChannelDef channel;
    theLogMap->parseChannel(channel, element);

    eCChannel& node = context.parent.push(std::make_unique<eCChannel>());
    // Copied before registerChannel() takes the channel over.
    node.id = channel.id;
    node.name = channel.name;
    node.icon = leafIcon;
    registerChannel(std::move(channel), node, context);
    if (element.GetChildren())
        instantiate(element, context.below(node, context.displayPath(getXmlAttr(&element, "name"))));
}
