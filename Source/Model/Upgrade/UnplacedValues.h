// An upgrade expects names that the description no longer has, and the readers skip them without a word. A value that a
// step carried to a place the description has no setting or table for would be lost that way: each is said to be
// dropped, under the path it had in the project.
#pragma once

class eProjectConversion;
class wxString;
class wxXmlNode;

// Before the steps: each value remembers where it stands.
void markOldValues(wxXmlNode* scopes);
// After the steps: every moved value without a place is named and removed, and the marks are gone.
void dropUnplacedValues(eProjectConversion& conversion, wxXmlNode* scopes);
// The path that a value had before the steps, or the given one.
wxString oldPathOfValue(const wxXmlNode& value, const wxString& path);
