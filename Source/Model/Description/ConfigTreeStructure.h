#pragma once

#include "Common/Single.h"
#include "Model/Description/ConfigNode.h"

class eStructLayoutBuilder;

// A table found by its path.
struct eConfigTablePath
{
    wxString text; // The display names down to the table, joined by blanks.
    const eCTable* table = nullptr;
    int tableBase = 0; // The first table of the structure instance that holds it.

    int tableIndex() const { return tableBase + table->firstTable; }
};

// The outline of every setting of the loaded description. Reading it is also what creates the memory map's scopes,
// variables and tables and the scopes' log groups and channels.
class eConfigTreeStructure
{
public:
    std::vector<std::unique_ptr<eCScope>> scopes;

    // `root` is the document element of the description, whose other sections must have been read.
    void parse(const wxXmlNode& root, eStructLayoutBuilder& builder);
    void clear();

    // A path is "scope/table", with the ids of the structure variables on the way in between.
    eConfigTablePath findNodeByPath(const wxString& path) const;
    const eCScope* findScopeByName(const wxString& displayName) const;
    // The text of the table's pane, as findNodeByPath gives it: empty for a table that the tree does not show.
    wxString findCaptionOfTable(int tableIndex) const;

private:
    void parseScope(const wxXmlNode& element, eStructLayoutBuilder& builder);
};

inline eSingle<eConfigTreeStructure> theConfigTree;
