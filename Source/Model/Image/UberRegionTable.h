#pragma once

#include "Model/Image/NameEntry.h"
#include "Model/Image/UberRegions.h"

#include <wx/string.h>

#include <span>
#include <vector>

// The regions of the uberBuffer and the arrays of element items in them, as they follow from the firmware description.
// Knows no bytes: the table is the same for every image of one description.

struct eStructDef;

enum class eUberRegionKind : uint8_t
{
    Fixed,
    Records,
    Bytes,
    VariableRecords,
    End,
};

struct eUberRegionInfo
{
    wxString name;
    uint8_t alignment = 1;
    eUberRegionKind kind = eUberRegionKind::End;
    uint16_t elementSize = 0;
    const eStructDef* elementStruct = nullptr;
    uint8_t index = 0;
    uint8_t group = 0;
    uint8_t arrayIndex = 0;
};

struct eUberRegionGroup
{
    wxString name;
    wxString prefix;
    uint8_t firstRegion = 0;
    uint8_t regionCount = 0; // With the end region.
};

// One array of element items: its records lie in a settings region, their state in a run-time region. The counts
// below the blank line are those of the current image, which the item index keeps.
struct eUberArray
{
    wxString name;
    wxString structName;
    bool hasNames = false;
    bool isVariableSize = false;
    const eStructDef* elementStruct = nullptr;
    uint8_t settingsRegion = N_ZERO;
    uint8_t runtimeRegion = N_ZERO; // N_ZERO, which is always empty, when the items have no state.
    uint8_t elementSize = 0;
    uint8_t stateSize = 0;

    int firstLayoutIndex = -1;
    int itemCount = 0;
    eUnifiedCounts channelCounts{};
    size_t nameBytes = 0;
};

class eUberRegionTable
{
public:
    // The fixed groups N, L and T, and empty groups S and R.
    eUberRegionTable();

    // Derives the regions from the element structures, which must be laid out. False, with the reason in `error`, when
    // a structure is too large for an array.
    bool buildRegions(wxString* error = nullptr);

    const std::vector<eUberRegionInfo>& regions() const { return m_regions; }
    const std::vector<eUberRegionGroup>& groups() const { return m_groups; }
    const std::vector<eUberArray>& arrays() const { return m_arrays; }
    const eUberRegionInfo& findRegion(const wxString& name) const;
    const eUberArray& findUberArray(const wxString& name) const;
    uint8_t uberArrayIndex(const wxString& name) const;

    // The region of the program blocks' records, N_ZERO before buildRegions.
    uint8_t programRegion() const { return m_programRegion; }
    // The first region of group R.
    uint8_t firstRuntimeRegion() const { return m_groups.back().firstRegion; }
    // The number of regions; its slot in the region table holds the end of all data.
    uint8_t regionCount() const { return static_cast<uint8_t>(m_regions.size()); }

    // Whether edits may change a region: none of the end regions, nor the slot after the last region.
    bool isEditable(uint8_t region) const;
    // The first region of the group after that of `region`, or regionCount().
    uint8_t nextGroupStart(uint8_t region) const;

    // Whether an uberBuffer from outside has this table: the reason when it has not.
    wxString findHeaderError(eByteSpan image) const;

    // For the item index, which counts the items of the current image. In place: the element kinds point at the
    // arrays.
    void takeCounts(std::span<const eUberArray> counted);
    void addNameBytes(const eUberArray& array, size_t bytes);
    void addChannel(const eUberArray& array, uint8_t unifiedClass);

    // The part of the developers' region header that lists the regions and the arrays.
    wxString formatRegionEnumeration() const;
    wxString formatArrayList() const;

private:
    void setRegions(std::vector<eUberRegionInfo> settings, std::vector<eUberRegionInfo> runtime);
    void addGroup(const wxString& name, const wxString& prefix, std::vector<eUberRegionInfo> regions);
    eUberArray& arrayOf(const eUberArray& array);

    std::vector<eUberRegionInfo> m_regions;
    std::vector<eUberRegionGroup> m_groups;
    std::vector<eUberArray> m_arrays;
    uint8_t m_programRegion = N_ZERO;
};
