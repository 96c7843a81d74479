// Builds and converts the tables of a project document. A table element holds its axes "x" and "y" and its cells "v",
// row after row, each as a list of integers. A list that cannot be read is left as it is.
#pragma once

#include "Model/Project/ProjectXml.h"

#include <map>
#include <vector>

struct eAxisData
{
    wxString channel;
    bool isSigned = false;
    std::vector<int> bins;
};

wxXmlNode* addTable1D(wxXmlNode* parent, const wxString& id, const wxString& type, const wxString& channel,
                      bool isSigned, const std::map<int, int>& cellsByBin);
wxXmlNode* addTable2D(wxXmlNode* parent, const wxString& id, const wxString& type, const eAxisData& x,
                      const eAxisData& y, const std::vector<int>& cells);

using eTableAction = std::function<void(wxXmlNode* table)>;

// In document order, at any depth.
void forEachTable(const wxXmlNode* element, const eTableAction& action);
// Once for each table, even when both its axes are on the channel.
void forEachTableWithAxisChannel(const wxXmlNode* root, const wxString& channel, const eTableAction& action);

bool convertTableValues(wxXmlNode* root, const wxString& path, const eValueConverter& converter);
// Converts the bins of each axis that is on the channel.
bool convertTableAxis(wxXmlNode* table, const wxString& channel, const eValueConverter& converter);
// For a channel that changed its sign: the bins are negated and reversed, so they still rise, and the cells follow.
bool flipTableAxis(wxXmlNode* table, const wxString& channel);
void replaceTableXChannel(wxXmlNode* table, const wxString& oldChannel, const wxString& newChannel);
