// Runs the tables of the upgrade steps.
#pragma once

#include "Model/Upgrade/ProjectEdit.h"

// A row as it is carried out: its placeholders are filled in.
struct eBoundEdit
{
    const eProjectEdit& row;
    wxString path;
    wxString argument;
    wxString detail;
};

// Returns false to skip the rest of the row's table.
using eEditVisitor = std::function<bool(const eBoundEdit&)>;

// Unfolds repetitions and nested tables, and hands each edit and condition to the visitor.
void visitEdits(eEditTable table, const eEditVisitor& visitor);

void applyEdits(eEditTable table, eProjectConversion& conversion, wxXmlNode* scopes);

// Deletes a node of the document, with a note for each value in it: what a step removes is lost to the user.
void dropProjectNode(eProjectConversion& conversion, wxXmlNode* node, const wxString& path);
