#pragma once

#include "Common/Signal.h"
#include "Model/Description/ProjectStructure.h"
#include "UI/SmartGrid/SGProperty.h"

class wxWindow;

// Builds the rows of a settings grid from the project structure, and keeps them in step with their items. Beside
// them it holds the rows of every pin, which a row that chooses the pin lists as its children.
class eSettingsTree
{
public:
    // Fills `root`, which must outlive this, with what `scope` holds. Tables are drawn in `tableHost`, if there is one.
    eSettingsTree(wxSGProperty& root, ePItem& scope, wxWindow* tableHost = nullptr);
    ~eSettingsTree();

    // An item has changed a row's value, visibility or children.
    eSignal<> rowsChanged;

    // Reads every value and count again, after the image has changed as a whole.
    void reload();

    // The expanded rows as paths of labels: "Fuel;Fuel/Injectors".
    wxString getExpandedPaths() const;
    void setExpandedPaths(const wxString& paths);

private:
    class eBinding;
    using eResourceRows = std::array<std::unique_ptr<wxSGProperty>, eProjectStructure::resourceCount>;

    void buildResourceRows(eResourceRows& rows, const eProjectStructure::eResourceTable& resources);
    void fillRows(wxSGProperty& parent, ePItem& item, uint8_t master);
    std::unique_ptr<wxSGProperty> createRow(const ePItem& item) const;
    void addBitRows(wxSGProperty& row, ePChannel& item);
    wxSGProperty* findResourceRow(const ePProperty& selector) const;

    wxSGProperty& m_root;
    wxWindow* m_tableHost;
    eResourceRows m_inputResourceRows;
    eResourceRows m_outputResourceRows;
    std::vector<std::pair<wxSGProperty*, uint8_t>> m_pendingMasters; // While one list of resource rows is built.
    std::vector<std::unique_ptr<eBinding>> m_bindings;
};
