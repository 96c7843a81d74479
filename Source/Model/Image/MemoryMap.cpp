/*
 * Keeps what a firmware description declares in lists, with name indexes beside them whose entries
 * are positions in those lists. Variables and tables come first, then the scope that covers them,
 * because addScope() indexes a range that must already be filled. A look-up goes from scope name
 * to scope, then through that scope's own index to a position in the shared list. The checked
 * variants end in fatalError() on a miss. Comparisons and log rates work directly on the image
 * bytes, which the lists only describe.
 */
#include "Model/Image/MemoryMap.h"

#include "Common/Prompter.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/ModelEvents.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint16_t logWordBase = 0x8800;
constexpr int frequencyBits = 4;
constexpr uint8_t frequencyMask = 0xF;

int frequencyEntry(int channel)
{
    // Each channel has two bytes, one for each profile: channel 5 starts 10 bytes into the table.
    return imageLayout::channelFrequencies + 2 * channel;
}

template <typename List>
int sizeOf(const List& list)
{
    return static_cast<int>(list.size());
}

template <typename T, typename... Args>
T& checked(T* found, const char* format, const Args&... args)
{
    if (!found)
        fatalError(wxString::Format(format, args...));
    // Relies on fatalError() not returning, since `found` is null in that case.
    return *found;
}
} // namespace

eMemoryMap::eMemoryMap() = default;
eMemoryMap::~eMemoryMap() = default;

void eMemoryMap::clear()
{
    // Lists and indexes go together: a leftover index entry would give a position in an emptied
    // list, and imageOrder points into `variables`. Pointers to items held elsewhere are invalid
    // after this. Plain numbers such as variableEnd and layoutSignature keep their values.
    imageOrder.clear();
    variables.clear();
    tables.clear();
    scopes.clear();
    paramLists.clear();
    structures.clear();
    m_placeholders.clear();
    m_scopeIndex.clear();
    m_structIndex.clear();
    m_paramListIndex.clear();
    m_scopeItems.clear();
}

eMapScope& eMemoryMap::addScope(const eMapScope& scope)
{
    // Grows in step with `scopes`, so that one position serves both; itemsOf() depends on it. The
    // ranges exclude their end: 10 to 14 indexes variables 10, 11, 12 and 13, and equal ends index
    // nothing.
    eScopeIndex& items = m_scopeItems.emplace_back();
    for (int i = scope.firstVariable; i < scope.endVariable; ++i)
        items.variables.add(variables[i].id, i);
    // Tables are indexed by fullId and only at depth 0, so a nested table is not found by name.
    for (int i = scope.firstTable; i < scope.endTable; ++i)
        if (tables[i].depth == 0)
            items.tables.add(tables[i].fullId, i);

    // The size before the append is the position that the new scope is about to get.
    m_scopeIndex.add(scope.name, sizeOf(scopes));
    return scopes.emplace_back(scope);
}

eStructDef& eMemoryMap::addStruct(std::unique_ptr<eStructDef> structure)
{
    // The id has to be read before the structure is moved away in the next line; addParamList()
    // keeps the same order for its name.
    m_structIndex.add(structure->id, sizeOf(structures));
    return *structures.emplace_back(std::move(structure));
}

eParamList& eMemoryMap::addParamList(eParamList list)
{
    m_paramListIndex.add(list.name, sizeOf(paramLists));
    return paramLists.emplace_back(std::move(list));
}

eMapItem& eMemoryMap::addPlaceholderItem(const wxString& name, int32_t defaultValue)
{
    // Kept apart from the variables, so no look-up by name finds it. The deque keeps the returned
    // reference valid while more are added, until clear().
    eMapItem& item = m_placeholders.emplace_back();
    item.id = item.name = item.displayName = name;
    item.storage = eStorageType::placeholder;
    item.defaultRaw = defaultValue;
    return item;
}

const eMemoryMap::eScopeIndex& eMemoryMap::itemsOf(const eMapScope& scope) const
{
    // A scope of this name must have been added, as the search starts at the position found here.
    // A copy of a scope is not the same object, and so gets the items of the first scope with its
    // name.
    const int first = findScopeIndex(scope.name);
    // Only a faulty description has two scopes of one name.
    const auto found = std::find_if(scopes.begin() + first, scopes.end(), [&](auto& s) { return &s == &scope; });
    return m_scopeItems[found == scopes.end() ? first : found - scopes.begin()];
}

int eMemoryMap::findScopeIndex(const wxString& name) const
{
    return m_scopeIndex.find(name);
}

int eMemoryMap::findVarIndexInScope(const eMapScope& scope, const wxString& id) const
{
    return itemsOf(scope).variables.find(id);
}

int eMemoryMap::findTableIndexInScope(const eMapScope& scope, const wxString& id) const
{
    return itemsOf(scope).tables.find(id);
}

int eMemoryMap::findStructIndex(const wxString& id) const
{
    return m_structIndex.find(id);
}

int eMemoryMap::findParamListIndex(const wxString& name) const
{
    return m_paramListIndex.find(name);
}

const eMapScope* eMemoryMap::findScope(const wxString& name) const
{
    const int index = findScopeIndex(name);
    return index < 0 ? nullptr : &scopes[index];
}

eMapVariable* eMemoryMap::findVar(const wxString& scopeName, const wxString& id)
{
    const eMapScope* scope = findScope(scopeName);
    const int index = scope ? findVarIndexInScope(*scope, id) : -1;
    return index < 0 ? nullptr : &variables[index];
}

eMapTable* eMemoryMap::findTable(const wxString& scopeName, const wxString& id)
{
    const eMapScope* scope = findScope(scopeName);
    const int index = scope ? findTableIndexInScope(*scope, id) : -1;
    return index < 0 ? nullptr : &tables[index];
}

eStructDef* eMemoryMap::findStruct(const wxString& id) const
{
    const int index = findStructIndex(id);
    return index < 0 ? nullptr : structures[index].get();
}

const eParamList* eMemoryMap::findParamList(const wxString& name) const
{
    const int index = findParamListIndex(name);
    return index < 0 ? nullptr : &paramLists[index];
}

int eMemoryMap::indexOfTable(const eMapTable& table) const
{
    // Compares addresses, not contents, so a copy of a table gives -1 too.
    const auto found = std::ranges::find_if(tables, [&](const eMapTable& other) { return &other == &table; });
    return found == tables.end() ? -1 : static_cast<int>(found - tables.begin());
}

const eMapVariable* eMemoryMap::findStructVariableForSlot(const eMapScope& scope, int spaceClass, int slot) const
{
    for (int i = scope.firstVariable; i < scope.endVariable; ++i)
    {
        const eStructDef* structure = variables[i].getStruct();
        // Only the first slot of a structure matches: if its channels start at 4 and fill four
        // slots, slot 5 gives null. Structures without channels of this class are passed over, as
        // they occupy no slot and may carry the same start as a neighbour.
        if (structure && structure->channelTotals[spaceClass] != 0 && variables[i].channelOffsets[spaceClass] == slot)
            return &variables[i];
    }
    return nullptr;
}

uint16_t eMemoryMap::findVariableLink(eItemAddress address) const
{
    // Only the exact start of a variable matches; an address inside one gives noLink.
    const auto found = std::ranges::find(variables, address, &eMapVariable::offset);
    return found == variables.end() ? eMapVariable::noLink : found->linkIndex;
}

wxString eMemoryMap::getNameText(uint16_t) const
{
    return {};
}

const eMapScope& eMemoryMap::findScopeChecked(const wxString& name) const
{
    return checked(findScope(name), "findScopeChecked(): scope '%s' not found.", name);
}

eMapVariable& eMemoryMap::getVarChecked(const wxString& scopeName, const wxString& id)
{
    return getVarCheckedInScope(
        checked(findScope(scopeName), "getVarChecked(): scope '%s' not found for variable '%s'.", scopeName, id), id);
}

eMapVariable& eMemoryMap::getVarCheckedInScope(const eMapScope& scope, const wxString& id)
{
    const int index = findVarIndexInScope(scope, id);
    return checked(index < 0 ? nullptr : &variables[index], "getVarChecked(): variable '%s' not found in scope '%s'.",
                   id, scope.name);
}

eMapVariable& eMemoryMap::findVarChecked(const wxString& path)
{
    // Split at the first slash: "ecu/passwordStr" looks for "passwordStr" in scope "ecu", and
    // later slashes stay in the id. A path without a slash counts as not found and is fatal.
    eMapVariable* found = path.Contains("/") ? findVar(path.BeforeFirst('/'), path.AfterFirst('/')) : nullptr;
    return checked(found, "findVarChecked(): varible '%s' not found.", path);
}

eMapTable& eMemoryMap::getTblChecked(const wxString& scopeName, const wxString& id)
{
    // Checked separately so that the message tells a missing scope from a missing table;
    // findTable() returns null for both.
    checked(findScope(scopeName), "getTblChecked(): scope '%s' not found for table '%s'.", scopeName, id);
    return checked(findTable(scopeName, id), "getTblChecked(): table '%s' not found in scope '%s'.", id, scopeName);
}

eStructDef& eMemoryMap::findStructChecked(const wxString& id) const
{
    return checked(findStruct(id), "Could not find memory map struct '%s'.", id);
}

const eParamList& eMemoryMap::findParamListChecked(const wxString& name) const
{
    return checked(findParamList(name), "findParamListChecked(): paramlist '%s' not found.", name);
}

bool eMemoryMap::compareImages(const eConfigImage& a, const eConfigImage& b) const
{
    const auto isEqual = [&](int offset, int size) {
        return std::memcmp(a.data() + offset, b.data() + offset, size) == 0;
    };
    // The sizes must be compared before the contents, because the size of `a` is then used for
    // both images. The first range starts at 0, so it includes the bytes ahead of the first
    // variable and the gaps between variables.
    return isEqual(0, variableEnd) && a.getStaticUberSize() == b.getStaticUberSize() &&
           isEqual(imageLayout::uberBuffer, a.getStaticUberSize()) &&
           isEqual(imageLayout::channelFrequencies, imageLayout::channelFrequenciesSize);
}

bool eMemoryMap::isSameAsReference() const
{
    return compareImages(workingImage, referenceImage);
}

bool eMemoryMap::differsFromDevice() const
{
    return !compareImages(deviceImage, workingImage);
}

void eMemoryMap::copyDeviceImageToWorking()
{
    workingImage = deviceImage;
}

uint16_t eMemoryMap::getProjectXorLogCrc() const
{
    return layoutSignature ^ theLogMap->baseMap.namesCrc;
}

bool eMemoryMap::isChannelLogged(int channel) const
{
    return logSettingsOf(workingImage).channelFrequencies[channel] != notLogged;
}

uint16_t eMemoryMap::getChannelLogWord(int channel) const
{
    const uint8_t* codes = workingImage.data() + frequencyEntry(channel);
    // Codes 3 and 5 for profiles one and two give 0x8853. Nothing is masked here, so a code must
    // stay within 0 to 15 or it would spill into the neighbouring bits.
    return static_cast<uint16_t>(logWordBase | codes[1] << frequencyBits | codes[0]);
}

void eMemoryMap::setLogFrequencyPair(int channel, uint16_t logWord)
{
    uint8_t* codes = workingImage.data() + frequencyEntry(channel);
    // Undoes getChannelLogWord(): 0x8853 stores 3 and 5, and the upper byte is ignored. Only the
    // working image changes; the log request follows when refreshLogRequests() runs.
    codes[0] = logWord & frequencyMask;
    codes[1] = logWord >> frequencyBits & frequencyMask;
}

std::span<const uint8_t> eMemoryMap::getNameBufferData() const
{
    const size_t start = theUberBuffer->regionStart(N_START8);
    // Region starts count from the end of the header, so the header size is added to the position
    // but not to the length: starts of 40 and 100 give 60 bytes. The span views the working image
    // itself, and shows later edits.
    return workingImage.uberBuffer().subspan(uber::headerSize + start, theUberBuffer->regionStart(L_START8) - start);
}

void eMemoryMap::clearDirtyFlags()
{
    // Reaches the variables themselves, not the fields within their structures.
    for (eMapVariable& variable : variables)
        variable.changed = false;
}

bool eMemoryMap::takeLayoutChanged()
{
    // Reads and clears in one step: the first caller after a mark gets true, the next one false.
    return std::exchange(m_layoutChanged, false);
}

void eMemoryMap::setProjectPath(const wxString& path)
{
    // Stored before the signal, so that listeners asking for the path get the new one. The signal
    // is sent even if the path is unchanged.
    m_projectPath = path;
    theModelEvents->projectPathChanged.emit();
}
