// Reading and building XML documents. Every function that reads accepts a null node.
#pragma once

#include "Common/Bytes.h"

#include <memory>
#include <wx/xml/xml.h>

// The first child node of that name; character data is named "text".
wxXmlNode* findXmlChild(const wxXmlNode* node, const wxString& name);
// For an ASCII literal, which it compares in place: converting a narrow literal to a text costs more than the search.
wxXmlNode* findXmlChild(const wxXmlNode* node, const char* name);
wxXmlNode* findXmlChildById(const wxXmlNode* node, const wxString& name, const wxString& id);

// The child elements, or those of one name, without comments and character data. The tree may change meanwhile.
std::vector<wxXmlNode*> xmlChildren(const wxXmlNode* node);
std::vector<wxXmlNode*> xmlChildren(const wxXmlNode* node, const wxString& name);
std::vector<wxXmlNode*> xmlChildren(const wxXmlNode* node, const char* name); // An ASCII literal, as above.
int countXmlChildren(const wxXmlNode* node, const wxString& name);

wxString getXmlAttr(const wxXmlNode* node, const wxString& name, const wxString& fallback = {});
// For an ASCII literal, which it compares in place: descriptions are asked for tens of thousands of attributes.
wxString getXmlAttr(const wxXmlNode* node, const char* name, const wxString& fallback = {});
// The fallback is made a text only when the attribute is missing.
wxString getXmlAttr(const wxXmlNode* node, const char* name, const char* fallback);
wxString getXmlAttr(const wxXmlNode* node, const wxString& name, const char* fallback);

// Decimal, or hexadecimal after "0x". False leaves the value alone.
bool tryGetXmlAttrInt(const wxXmlNode* node, const wxString& name, int* value);

// Replaces the value in place (true) or appends the attribute (false).
bool setXmlAttr(wxXmlNode* node, const wxString& name, const wxString& value);

using eXmlAttributes = std::initializer_list<std::pair<wxString, wxString>>;

// Appends an element to the parent, which owns it. With a null parent the caller owns it.
wxXmlNode* addXmlChild(wxXmlNode* parent, const wxString& name, eXmlAttributes attributes = {});

// What a document that the program reads may hold: far beyond any file that it writes or installs, and far below
// what would take the stack or minutes of the GUI thread.
struct eXmlLimits
{
    int deepestNesting = 500;
    size_t mostAttributes = 1024;             // Of one element.
    size_t longestAttributeValue = 64 * 1024; // Bytes of UTF-8.
};
inline constexpr eXmlLimits xmlLimits;

// The one way in which the program reads XML: null for anything but a well-formed document within the limits. The
// flags are those of wxXmlDocument::Load. Shows no message.
std::unique_ptr<wxXmlDocument> parseXml(eByteSpan bytes, int flags = wxXMLDOC_NONE);
// A file read ahead (Common/XmlReadAhead.h) gives the document read then, once.
std::unique_ptr<wxXmlDocument> loadXmlFile(const wxString& path, int flags = wxXMLDOC_NONE);
// What parseXml gives without flags where the parser alone can build the document, within the same limits; null
// otherwise, also for a document that parseXml would read through the toolkit. It uses nothing of the toolkit but its
// tree, and shows and logs nothing, so that any thread may call it.
std::unique_ptr<wxXmlDocument> parseXmlByParserAlone(eByteSpan bytes);

eBytes xmlToBytes(const wxXmlDocument& document);

// Replaces the file whole or not at all. Shows no message.
[[nodiscard]] bool saveXmlFile(const wxXmlDocument& document, const wxString& path);
