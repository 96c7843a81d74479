// Opens and saves projects: the whole configuration of a device as one XML document in a ZIP archive.
// Each function tells the user why it failed, and a failure changes neither the model nor an existing file.
#pragma once

#include <wx/string.h>

#include <cstdint>

struct eProjectDocument;
class wxOutputStream;
class wxXmlNode;

enum class eConversionReport
{
    shown,
    quiet
};

enum class eSaveMode
{
    project, // The file becomes the open project.
    copy
};

// Replaces the working image; sending it to the device is the caller's business.
bool loadProject(const wxString& path, eConversionReport report = eConversionReport::shown);
// The two halves of loadProject. Applying upgrades the document in place, so it is applied once.
bool readProjectDocument(eProjectDocument& document, const wxString& path);
bool applyProjectDocument(eProjectDocument& document, eConversionReport report = eConversionReport::shown);

bool saveProject(const wxString& path, eSaveMode mode = eSaveMode::project);
bool writeProjectXml(wxOutputStream& stream);
// Appends the element that holds the log frequencies of a channel, and returns it.
wxXmlNode* writeChannelXml(wxXmlNode& parent, uint16_t channel);
