// A small device's configuration as one ZIP archive of its own blocks: version bytes, kind name, comment, the raw
// descriptor, the variables block and the custom web address. It is both a project of a device and a device of its
// own when mounted.
#pragma once

#include "SmallDevice/Device.h"

// The extension of a device kind's project files, without the dot: "tsl-" and the kind name made safe.
wxString packageExtension(const eTSDevice& device);

// Replaces the file whole, or leaves the one there as it was. False with the message for the user.
bool writePackage(const eTSDevice& device, const wxString& path, wxString& message);

// Fills a freshly constructed model and marks it mounted. True when it is ready.
bool readPackage(eTSDevice& device, const wxString& path, wxString& message,
                 const eTSFileServer& server = deviceFileServer());
