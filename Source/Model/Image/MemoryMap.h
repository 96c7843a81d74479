// The client's model of the device's configuration memory: what the firmware description declares, the look-ups by
// name, and the three images. The jobs done on it have headers of their own:
//   Description/DescriptionLoader.h  loading a description      Image/Upload.h        changes as request items
//   Image/Defaults.h                 restoring the defaults     Image/ValueXml.h      stored values and tables
//   Image/VariableLayout.h           offsets and the signature  Tables/TableBlocks.h  the table region
#pragma once

#include "Common/Single.h"
#include "Model/Image/ConfigImage.h"
#include "Model/Image/MapItem.h"
#include "Model/Image/NameIndex.h"
#include "Model/Image/ParamList.h"
#include "Model/Tables/MapTable.h"

#include <deque>
#include <functional>

// A top-level scope: a run of the memory map's variables and a run of its tables.
struct eMapScope
{
    wxString name;
    int firstVariable = 0;
    int endVariable = 0;
    int firstTable = 0;
    int endTable = 0;
    int logGroup = -1;
};

class eMemoryMap
{
public:
    eMemoryMap();
    ~eMemoryMap();

    // Forgets the description. The images stay.
    void clear();
    // These three index the name; a scope is added after its variables and tables.
    eMapScope& addScope(const eMapScope& scope);
    eStructDef& addStruct(std::unique_ptr<eStructDef> structure);
    eParamList& addParamList(eParamList list);
    // An item that takes no bytes and reads as its default; it stands in for a field that older firmware lacks.
    eMapItem& addPlaceholderItem(const wxString& name, int32_t defaultValue);

    // Names are compared exactly, and the first of several wins. -1 or null when there is none.
    int findScopeIndex(const wxString& name) const;
    int findVarIndexInScope(const eMapScope& scope, const wxString& id) const;
    int findTableIndexInScope(const eMapScope& scope, const wxString& id) const;
    int findStructIndex(const wxString& id) const;
    int findParamListIndex(const wxString& name) const;
    const eMapScope* findScope(const wxString& name) const;
    eMapVariable* findVar(const wxString& scopeName, const wxString& id);
    eMapTable* findTable(const wxString& scopeName, const wxString& id);
    eStructDef* findStruct(const wxString& id) const;
    const eParamList* findParamList(const wxString& name) const;
    // The table's place in `tables`, which is its number on the wire; -1 for a table of an element.
    int indexOfTable(const eMapTable& table) const;
    const eMapVariable* findStructVariableForSlot(const eMapScope& scope, int spaceClass, int slot) const;
    uint16_t findVariableLink(eItemAddress address) const;
    // This product's name buffer holds no entries for variables: the text is always empty.
    wxString getNameText(uint16_t linkIndex) const;

    // For what the program cannot work without: a miss is a fatal error.
    const eMapScope& findScopeChecked(const wxString& name) const;
    eMapVariable& getVarChecked(const wxString& scopeName, const wxString& id);
    eMapVariable& getVarCheckedInScope(const eMapScope& scope, const wxString& id);
    eMapVariable& findVarChecked(const wxString& path); // "scope/id"
    eMapTable& getTblChecked(const wxString& scopeName, const wxString& id);
    eStructDef& findStructChecked(const wxString& id) const;
    const eParamList& findParamListChecked(const wxString& name) const;

    // Compares what is configuration: the variables, the uberBuffer without run-time state, the channels' log rates.
    bool compareImages(const eConfigImage& a, const eConfigImage& b) const;
    // Whether the working image holds the description's defaults. This is not "nothing to save".
    bool isSameAsReference() const;
    bool differsFromDevice() const;
    // The tables and the uberBuffer's index must be bound again afterwards: checkUnpackTables(), postOpenProject().
    void copyDeviceImageToWorking();
    uint16_t getProjectXorLogCrc() const;
    // For firmware developers: runs the writers of the other generated sources, then writes "UberRegion.h" beside
    // them, into the folder of generatedSourcePath().
    void generateUberRegionHeader(const std::function<void()>& writeGeneratedSources) const;

    bool isChannelLogged(int channel) const;
    // 0x8800, with profile two's frequency code in bits 4-7 and profile one's in bits 0-3.
    uint16_t getChannelLogWord(int channel) const;
    void setLogFrequencyPair(int channel, uint16_t logWord);
    // The bytes of the uberBuffer's name group.
    std::span<const uint8_t> getNameBufferData() const;

    void clearDirtyFlags();
    // Set when names may have moved; whoever sends the edit takes it and records the name buffer in the running log.
    void markLayoutChanged() { m_layoutChanged = true; }
    bool takeLayoutChanged();

    const wxString& getProjectPath() const { return m_projectPath; }
    void setProjectPath(const wxString& path);
    void clearProjectPath() { setProjectPath({}); }

    // Views skip their work while the image is being replaced.
    bool isBusy() const { return loadingDefaults || applyingProject; }

    // Deques, because tree nodes, links and editors keep pointers to the items.
    std::deque<eMapVariable> variables;
    std::deque<eMapTable> tables;
    std::deque<eMapScope> scopes;
    std::deque<eParamList> paramLists;
    std::vector<std::unique_ptr<eStructDef>> structures;
    std::vector<eMapVariable*> imageOrder; // The variables by image offset.

    uint16_t configurationVersion = 0;
    uint16_t family = 0;
    uint16_t layoutSignature = 0xFFFF;
    int uberBufferQuota = imageLayout::uberBufferSize;
    int variableQuota = imageLayout::maxVariableEnd;
    int variableEnd = imageLayout::firstVariable;
    int laidOutVariableCount = 0;
    int initialTablesSize = 0;

    eConfigImage workingImage;        // What the user sees and edits.
    eConfigImage deviceImage;         // As last read from the device.
    eConfigImage referenceImage;      // The defaults, as they were right after the description was loaded.
    uint8_t* scratchBuffer = nullptr; // Set through eScratchScope.

    bool loadingDefaults = false;
    bool applyingProject = false;

private:
    std::deque<eMapItem> m_placeholders;
    eNameIndex m_scopeIndex;
    eNameIndex m_structIndex;
    eNameIndex m_paramListIndex;
    struct eScopeIndex
    {
        eNameIndex variables;
        eNameIndex tables;
    };
    std::vector<eScopeIndex> m_scopeItems;

    wxString m_projectPath;
    bool m_layoutChanged = false;

    const eScopeIndex& itemsOf(const eMapScope& scope) const;
};

inline eSingle<eMemoryMap> theMemoryMap;
