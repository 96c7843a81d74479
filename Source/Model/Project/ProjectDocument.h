// A project file, parsed and checked but not yet applied to the model.
#pragma once

#include "Common/Bytes.h"
#include "Model/Project/VersionAttributes.h"

#include <wx/string.h>
#include <wx/xml/xml.h>

#include <map>
#include <memory>

struct eProjectDocument
{
    std::unique_ptr<wxXmlDocument> xml;
    std::map<wxString, eBytes> images; // PNG files, by their names in the archive.
    wxString path;
    uint16_t minimumClientVersion = unknownVersion;
    uint16_t version = unknownVersion;
};
