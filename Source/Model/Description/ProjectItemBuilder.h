#pragma once

#include "Model/Description/ProjectItem.h"
#include "Model/Image/MapItem.h"

struct eCChannel;
struct eCScope;
struct eCTable;
struct eCVariable;

// Expands nodes of the configuration tree into items of the project structure.
class eProjectItemBuilder
{
public:
    // Every property that chooses an output is appended to `outputSelectors`.
    explicit eProjectItemBuilder(std::vector<ePProperty*>& outputSelectors) : m_outputSelectors(outputSelectors) {}

    std::unique_ptr<ePScope> buildScope(const eCScope& node);
    std::unique_ptr<ePItem> buildVariable(const eCVariable& node, const eInstance& holder);

private:
    void buildChildren(ePItem& parent, const eCGroup& node, const eInstance& holder);
    std::unique_ptr<ePItem> buildStructure(const eCVariable& node, const eInstance& holder);
    void buildTable(ePItem& parent, const eCTable& node, const eInstance& holder);
    void buildChannel(ePItem& parent, const eCChannel& node, const eInstance& holder);
    void setHelp(ePItem& item, const wxString& key) const;

    std::vector<ePProperty*>& m_outputSelectors;
    wxString m_helpFile;
    std::vector<wxString> m_helpKeyStack; // Of the variables being descended into.
};
