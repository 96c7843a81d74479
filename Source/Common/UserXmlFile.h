// The XML files in the user's folder that the program reads and writes without being asked.
#pragma once

#include "Common/Xml.h"

// Null when the file is missing or damaged. A damaged one is reported and set aside, since the next save would
// overwrite what the user may still want to mend. `contents` names it in the message: "settings". With a `rootName`,
// a document that has another counts as damaged.
std::unique_ptr<wxXmlDocument> loadUserXmlFile(const wxString& path, const wxString& contents,
                                               const wxString& rootName = {});
