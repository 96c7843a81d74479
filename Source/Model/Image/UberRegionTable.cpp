// The region table of the uberBuffer, and how it follows from the firmware description.
#include "Model/Image/UberRegionTable.h"

#include "Common/Product.h"
#include "Common/Trace.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"

#include <algorithm>

namespace
{
using enum eUberRegionKind;

// A region whose shape is known without the firmware description. Regions of element items are
// derived in buildRegions instead.
struct eUberRegionDesc
{
    const char* name;
    uint8_t alignment;
    eUberRegionKind kind;
    uint16_t elementSize;
};

// This group is added first, so its entries take indices 0 to 6 and its end region 7. The N_
// constants are used as such indices: the order here must match them.
constexpr eUberRegionDesc nameRegions[] = {
    {"ZERO", 8, Fixed, 0},
    {"NameBufferHeader", 4, Fixed, uber::nameBufferHeaderSize},
    {"UnifiedChannels8Bit", 4, Records, eUnifiedChannel::encodedSize},
    {"UnifiedChannels16Bit", 4, Records, eUnifiedChannel::encodedSize},
    {"UnifiedChannels32Bit", 4, Records, eUnifiedChannel::encodedSize},
    {"Enumerations", 2, Bytes, 0},
    {"TypesNames", 2, Bytes, 0},
};

// Indices 8 to 10, with the end region at 11.
constexpr eUberRegionDesc logRegions[] = {
    {"RequestHeader", 4, Bytes, 0},
    {"ProfileOne", 2, Bytes, 0},
    {"ProfileTwo", 2, Bytes, 0},
};

// Index 12, with the end region at 13, so the settings group starts at 14.
constexpr eUberRegionDesc tableRegions[] = {{"TableBuffer", 2, Bytes, 0}};

// needsState creates no region; it only makes buildRegions look for one and warn if it is absent.
// Whether there is a run-time region depends on the structure's state size.
struct eUberArrayDesc
{
    const char* name;
    const char* structName;
    bool hasNames;
    eUberRegionKind kind;
    bool needsState;
    bool keyboardsOnly = false; // Only in a product with keyboard elements.
};

// Names and unified channels lie in this order too.
constexpr eUberArrayDesc arrayDeclarations[] = {
    {"CanbusReceiveChannels", "eCanbusReceiveChannel", true, Records, false},
    {"CanbusReceiveSubFrames", "eCanbusReceiveSubFrame", false, Records, false},
    {"CanbusReceiveFrames", "eCanbusReceiveFrame", true, Records, true},
    {"CanbusTransmitFrames", "eCanbusTransmitFrame", true, Records, true},
    {"Groups", "eGroup", true, Records, false},
    {"Program", "eBlock", true, VariableRecords, true},
    {"CanbusKeyboards", "eCanbusKeyboard", true, Records, false, true},
};

bool isDeclared(const eUberArrayDesc& desc)
{
    // Without product flags the keyboard array is left out.
    return !desc.keyboardsOnly || (theProductFlags && theProductFlags->keyboardElements);
}

// Marks end regions, which belong to no array, and a look-up that failed.
constexpr uint8_t noArray = 255;

// elementStruct stays null in these regions, by which setRegions tells them from regions of
// arrays.
std::vector<eUberRegionInfo> toRegions(std::span<const eUberRegionDesc> declarations)
{
    std::vector<eUberRegionInfo> regions;
    for (const eUberRegionDesc& desc : declarations)
        regions.push_back({desc.name, desc.alignment, desc.kind, desc.elementSize});
    return regions;
}

// The widest alignment first, so that no region needs padding.
std::vector<eUberRegionInfo> sortedByAlignment(std::vector<eUberRegionInfo> regions)
{
    // Stable, so regions of equal alignment keep their declared order: alignments 2, 4, 2, 4 give
    // the second, fourth, first and third. Region order can thus differ from array order, and
    // arrayIndex leads back.
    std::ranges::stable_sort(regions, std::greater{}, &eUberRegionInfo::alignment);
    return regions;
}
}

eUberRegionTable::eUberRegionTable()
{
    // Even empty groups get an end region, so firstRuntimeRegion and the fallback of findRegion
    // have something to refer to from the start.
    setRegions({}, {});
}

bool eUberRegionTable::buildRegions(wxString* error)
{
    // Built in locals, so that a structure that is too large leaves the present table unchanged.
    std::vector<eUberArray> arrays;
    std::vector<eUberRegionInfo> settings;
    std::vector<eUberRegionInfo> runtime;
    arrays.reserve(std::size(arrayDeclarations));
    settings.reserve(std::size(arrayDeclarations));
    runtime.reserve(std::size(arrayDeclarations));
    for (const eUberArrayDesc& desc : arrayDeclarations)
    {
        if (!isDeclared(desc))
            continue;
        // The position among the arrays kept so far, not in arrayDeclarations, since undeclared
        // ones are skipped.
        const auto index = static_cast<uint8_t>(arrays.size());
        const eStructDef* type = theMemoryMap->findStruct(desc.structName);
        // An array without a structure is still listed, but gets no regions and keeps N_ZERO for
        // both.
        arrays.push_back({desc.name, desc.structName, desc.hasNames, desc.kind == VariableRecords, type});
        if (!type)
            continue;
        // eUberArray keeps both sizes in a uint8_t, where 256 would become 0.
        if (type->size > UINT8_MAX || type->stateSize > UINT8_MAX)
        {
            if (error)
                *error = wxString::Format("Element struct '%s' or its state is larger than 255 bytes.", type->id);
            return false;
        }
        const uint8_t alignment = type->align4 ? 4 : 2;
        settings.push_back({desc.name, alignment, desc.kind, static_cast<uint16_t>(type->size), type, 0, 0, index});
        // Without state there is no run-time region, and runtimeRegion remains N_ZERO.
        if (type->stateSize > 0)
            runtime.push_back({desc.name, type->stateAlign, desc.kind, type->stateSize, type, 0, 0, index});
    }

    // The arrays must be in place first: setRegions writes region numbers and sizes into them.
    // References to the former arrays end here.
    m_arrays = std::move(arrays);
    setRegions(sortedByAlignment(std::move(settings)), sortedByAlignment(std::move(runtime)));

    // The firmware relies on these regions; a look-up that fails warns.
    for (const eUberArrayDesc& desc : arrayDeclarations)
    {
        if (!isDeclared(desc))
            continue;
        // Called for its warning alone; the result is not needed.
        findRegion(wxString{"S_"} + desc.name);
        if (desc.needsState)
            findRegion(wxString{"R_"} + desc.name);
    }
    // N_ZERO too if the array got no region.
    m_programRegion = findUberArray("Program").settingsRegion;
    return true;
}

void eUberRegionTable::setRegions(std::vector<eUberRegionInfo> settings, std::vector<eUberRegionInfo> runtime)
{
    m_regions.clear();
    m_groups.clear();
    // The order of these calls sets the region numbers. Group R has to be last, because
    // firstRuntimeRegion takes the last group.
    addGroup("namebuffer", "N", toRegions(nameRegions));
    addGroup("log", "L", toRegions(logRegions));
    addGroup("tables", "T", toRegions(tableRegions));
    addGroup("settings", "S", std::move(settings));
    addGroup("runtime", "R", std::move(runtime));

    for (const eUberRegionInfo& region : m_regions)
    {
        if (!region.elementStruct)
            continue;
        // Completes the array from its regions, which have their final numbers only now.
        eUberArray& array = m_arrays[region.arrayIndex];
        // An array's two regions carry the same arrayIndex; only their position tells settings
        // from state.
        const bool isRuntime = region.index >= firstRuntimeRegion();
        (isRuntime ? array.runtimeRegion : array.settingsRegion) = region.index;
        (isRuntime ? array.stateSize : array.elementSize) = static_cast<uint8_t>(region.elementSize);
    }
}

void eUberRegionTable::addGroup(const wxString& name, const wxString& prefix, std::vector<eUberRegionInfo> regions)
{
    // The kind defaults to End. This region takes up the padding behind the group, as
    // findHeaderError checks.
    regions.push_back({.name = "END1", .arrayIndex = noArray});
    const auto firstRegion = static_cast<uint8_t>(m_regions.size());
    for (eUberRegionInfo& region : regions)
    {
        region.name = wxString::Format("%s_%s", prefix, region.name);
        // Read before push_back, so that a region's index equals its position in m_regions.
        region.index = static_cast<uint8_t>(m_regions.size());
        region.group = static_cast<uint8_t>(m_groups.size());
        m_regions.push_back(region);
    }
    m_groups.push_back({name, prefix, firstRegion, static_cast<uint8_t>(regions.size())});
}

const eUberRegionInfo& eUberRegionTable::findRegion(const wxString& name) const
{
    const auto found = std::ranges::find(m_regions, name, &eUberRegionInfo::name);
    if (found != m_regions.end())
        return *found;
    debugWarning("Region '%s' not found.", name);
    // Callers always get a valid reference; the front region is N_ZERO.
    return m_regions.front();
}

uint8_t eUberRegionTable::uberArrayIndex(const wxString& name) const
{
    const auto found = std::ranges::find(m_arrays, name, &eUberArray::name);
    if (found != m_arrays.end())
        return static_cast<uint8_t>(found - m_arrays.begin());
    debugWarning("UberArray '%s' not found.", name);
    return noArray;
}

const eUberArray& eUberRegionTable::findUberArray(const wxString& name) const
{
    // Static, so the returned reference stays valid. Its itemCount is 0 and its firstLayoutIndex
    // -1, which callers can test.
    static const eUberArray none;
    const uint8_t index = uberArrayIndex(name);
    return index == noArray ? none : m_arrays[index];
}

bool eUberRegionTable::isEditable(uint8_t region) const
{
    // The bound is tested first because regionCount() is a valid slot of the region table but has
    // no entry in m_regions.
    return region < regionCount() && m_regions[region].kind != eUberRegionKind::End;
}

uint8_t eUberRegionTable::nextGroupStart(uint8_t region) const
{
    const eUberRegionGroup& group = m_groups[m_regions[region].group];
    // For region 9 in the log group, 8 + 4 = 12. In the last group the sum is regionCount().
    return group.firstRegion + group.regionCount;
}

wxString eUberRegionTable::findHeaderError(eByteSpan image) const
{
    // The size is tested before any byte is read. The second byte must equal the number of
    // regions.
    if (image.size() < uber::headerSize || image[0] != uber::magic || image[1] != regionCount())
        return "The region table does not match the firmware description.";
    // Starts count from the end of the header, and the slot after the last region holds the end of
    // all data. Together with the ordering checked below, this keeps the regions inside the
    // buffer.
    if (uber::headerSize + uberRegionStart(image, regionCount()) > std::min(image.size(), uber::totalSize))
        return "The regions end outside the buffer.";
    // The name buffer header has to start at 0, which leaves no room for N_ZERO before it, and
    // fill its region exactly.
    if (uberRegionStart(image, N_NameBufferHeader) != 0 ||
        uberRegionStart(image, N_UnifiedChannels8Bit) != uber::nameBufferHeaderSize)
        return "The name buffer has no header.";

    for (const eUberRegionInfo& region : m_regions)
    {
        const size_t start = uberRegionStart(image, region.index);
        const size_t end = uberRegionStart(image, region.index + 1);
        // An end region may only fill up to the next group boundary. If groupAlignment were 8, one
        // from 20 to 24 would pass, but one from 16 to 24 would be a whole unit too long. The
        // unsigned difference wraps when start > end, but that case is refused below in any event.
        const bool isPadding = end % uber::groupAlignment == 0 && end - start < uber::groupAlignment;
        if (start > end || (region.kind == eUberRegionKind::End && !isPadding))
            return wxString::Format("Region '%s' is out of place.", region.name);
    }
    return {};
}

void eUberRegionTable::takeCounts(std::span<const eUberArray> counted)
{
    // Replaces whole elements without moving them, so `counted` must come from this same table and
    // be no longer than it.
    std::ranges::copy(counted, m_arrays.begin());
}

eUberArray& eUberRegionTable::arrayOf(const eUberArray& array)
{
    // Turns the caller's const reference into a writable one. The index is the distance from the
    // first element, so `array` must lie in m_arrays itself.
    return m_arrays.at(&array - m_arrays.data());
}

void eUberRegionTable::addNameBytes(const eUberArray& array, size_t bytes)
{
    arrayOf(array).nameBytes += bytes;
}

void eUberRegionTable::addChannel(const eUberArray& array, uint8_t unifiedClass)
{
    // Classes count from 1 and the counts from 0. The caller has to check the class.
    ++arrayOf(array).channelCounts[unifiedClass - 1];
}

wxString eUberRegionTable::formatRegionEnumeration() const
{
    wxString text = "enum eUberRegion : uint8_t\n{\n";
    for (const eUberRegionGroup& group : m_groups)
    {
        text += wxString::Format("\teUberRegion_%s_START8 = %i,\n", group.prefix, group.firstRegion);
        // The names already carry their group's prefix, as in eUberRegion_N_ZERO, and the end
        // region is listed too.
        for (const eUberRegionInfo& region : std::span{m_regions}.subspan(group.firstRegion, group.regionCount))
            text += wxString::Format("\teUberRegion_%s = %i,\n", region.name, region.index);
        text += "\t// .........................\n";
    }
    return text + wxString::Format("\teUberRegion_META_COUNT8 = %i\n};\n", regionCount());
}

wxString eUberRegionTable::formatArrayList() const
{
    wxString text = wxString::Format(" // %u arrays:\n", static_cast<unsigned>(m_arrays.size()));
    // Numbers start at 1 here, one above uberArrayIndex. A run-time region equal to N_ZERO means
    // that the array has no state.
    for (int number = 1; const eUberArray& array : m_arrays)
        text += wxString::Format(" // #%i: %-24s%-24s settings:%2iB (region=%2i)   runtime:%2iB (region=%2i)\n",
                                 number++, array.name, "[" + array.structName + "]", array.elementSize,
                                 array.settingsRegion, array.stateSize, array.runtimeRegion);
    return text;
}
