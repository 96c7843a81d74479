#pragma once

#include "Common/Single.h"
#include "Model/Description/ProjectItem.h"

#include <array>
#include <map>

class eProjectItemBuilder;

// What configures one of the device's pins.
struct eResourceEntry
{
    std::unique_ptr<ePItem> property; // Not part of the tree. A structure instance, as a rule.
    uint8_t master = 0;               // The pin that this one is tied to; 0 when none.
};

// The settings as the user sees them: the configuration tree with every structure instance and array expanded and
// the control rules bound, and beside it the tables of the device's input and output pins.
class eProjectStructure
{
public:
    static constexpr size_t resourceCount = 128;
    using eResourceTable = std::array<eResourceEntry, resourceCount>;

    ePGroup root;
    eResourceTable inputs;
    eResourceTable outputs;
    std::vector<ePProperty*> outputSelectors;

    eProjectStructure();

    // After every load of a description. All earlier items are destroyed.
    void build();
    void clear();
    // After the image has changed as a whole.
    void evaluateControlRules();

    ePItem* findScope(const wxString& name) const;
    // Finds an item of a scope by its name or help key; `path` receives its ancestors from the scope down.
    ePItem* findItem(const wxString& scopeName, const wxString& key, std::vector<ePItem*>& path, bool byHelpKey) const;
    ePItem* findItemByPath(const wxString& path, bool matchGroups = false);

    bool isOutputUsedElsewhere(int output, const ePProperty* selector) const;
    // The same, counting the outputs that are tied to this one.
    bool isOutputConflict(int output, const ePProperty* selector) const;
    std::vector<uint8_t> outputsWithMaster(int output) const;
    ePProperty* findOutputSelector(int value) const;
    // The selectors whose conflict mark can be cleared now that `output` has been given up.
    std::vector<ePProperty*> selectorsForOutput(int output) const;
    // For each pin number, the full names of the shown settings that choose it.
    std::multimap<uint8_t, wxString> collectResourceUsers(eResourceType resourceType) const;

private:
    void buildResourceTables(eProjectItemBuilder& builder);
    void bindRules(ePItem& instance, eStructFlags& flags, const wxString& path, const wxString& kindWord);
    void linkItems(ePItem& parent, eStructFlags& flags, const wxString& path);
    uint8_t masterOfOutput(int output) const;

    std::vector<eStructFlags*> m_evaluationList;
};

inline eSingle<eProjectStructure> theProjectStructure;
