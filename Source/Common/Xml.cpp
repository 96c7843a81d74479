#include "Common/Xml.h"

#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Text.h"

#include <wx/log.h>
#include <wx/mstream.h>

namespace
{
wxXmlAttribute* findAttribute(const wxXmlNode* node, const wxString& name)
{
    wxXmlAttribute* attribute = node ? node->GetAttributes() : nullptr;
    while (attribute && attribute->GetName() != name)
        attribute = attribute->GetNext();
    return attribute;
}

template <class Predicate>
wxXmlNode* findChild(const wxXmlNode* node, Predicate isWanted)
{
    wxXmlNode* child = node ? node->GetChildren() : nullptr;
    while (child && !isWanted(child))
        child = child->GetNext();
    return child;
}

// The toolkit and our readers walk and free a tree by recursion, so a file could nest its way past the stack's end.
// This counts open tags before anything is built.
bool nestsTooDeeply(eByteSpan bytes)
{
    constexpr int deepest = 500;
    const std::string_view text{reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    int depth = 0;
    for (size_t at = text.find('<'); at != text.npos && at + 1 < text.size(); at = text.find('<', at + 1))
    {
        const char first = text[at + 1];
        if (first == '/')
            depth = std::max(depth - 1, 0);
        else if (first != '!' && first != '?')
        {
            char quote = 0;
            for (; at < text.size() && (quote || text[at] != '>'); ++at)
            {
                if (text[at] == quote || (!quote && (text[at] == '"' || text[at] == '\'')))
                    quote ^= text[at];
            }
            if (text[at - 1] != '/' && ++depth > deepest)
                return true;
        }
    }
    return false;
}

// The toolkit's memory stream reallocates at every write, and a document is saved a few bytes at a time.
struct eBytesOutputStream : wxOutputStream
{
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        eByteWriter{bytes}.bytes({static_cast<const uint8_t*>(buffer), size});
        return size;
    }

    eBytes bytes;
};

// XML 1.0 has no way to write the other control characters, and a file that held one would never open again.
wxString withoutControlCharacters(wxString text)
{
    for (wxUniCharRef character : text)
    {
        const uint32_t code = character.GetValue();
        if ((code < ' ' && code != '\t' && code != '\n' && code != '\r') || code == 0xFFFE || code == 0xFFFF)
            character = L'\uFFFD';
    }
    return text;
}
}

wxXmlNode* findXmlChild(const wxXmlNode* node, const wxString& name)
{
    return findChild(node, [&](const wxXmlNode* child) { return child->GetName() == name; });
}

wxXmlNode* findXmlChildById(const wxXmlNode* node, const wxString& name, const wxString& id)
{
    const wxString idName = L"id";
    return findChild(node, [&](const wxXmlNode* child) {
        const wxXmlAttribute* attribute = child->GetName() == name ? findAttribute(child, idName) : nullptr;
        return attribute && attribute->GetValue() == id;
    });
}

std::vector<wxXmlNode*> xmlChildren(const wxXmlNode* node)
{
    std::vector<wxXmlNode*> children;
    for (wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
    {
        if (child->GetType() == wxXML_ELEMENT_NODE)
            children.push_back(child);
    }
    return children;
}

std::vector<wxXmlNode*> xmlChildren(const wxXmlNode* node, const wxString& name)
{
    std::vector<wxXmlNode*> children = xmlChildren(node);
    std::erase_if(children, [&](const wxXmlNode* child) { return child->GetName() != name; });
    return children;
}

int countXmlChildren(const wxXmlNode* node, const wxString& name)
{
    return static_cast<int>(xmlChildren(node, name).size());
}

wxString getXmlAttr(const wxXmlNode* node, const wxString& name, const wxString& fallback)
{
    const wxXmlAttribute* attribute = findAttribute(node, name);
    return attribute ? attribute->GetValue() : fallback;
}

wxString getXmlAttr(const wxXmlNode* node, const char* name, const wxString& fallback)
{
    const std::string_view wanted{name};
    for (const wxXmlAttribute* each = node ? node->GetAttributes() : nullptr; each; each = each->GetNext())
    {
        if (std::ranges::equal(each->GetName().ToStdWstring(), wanted))
            return each->GetValue();
    }
    return fallback;
}

bool tryGetXmlAttrInt(const wxXmlNode* node, const wxString& name, int* value)
{
    return value && tryParseIntOrHex(getXmlAttr(node, name), *value);
}

bool setXmlAttr(wxXmlNode* node, const wxString& name, const wxString& value)
{
    wxXmlAttribute* attribute = findAttribute(node, name);
    if (attribute)
        attribute->SetValue(value);
    else
        node->AddAttribute(name, value);
    return attribute != nullptr;
}

wxXmlNode* addXmlChild(wxXmlNode* parent, const wxString& name, eXmlAttributes attributes)
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    for (const auto& [attribute, value] : attributes)
        node->AddAttribute(attribute, value);
    if (parent)
        parent->AddChild(node);
    return node;
}

std::unique_ptr<wxXmlDocument> parseXml(eByteSpan bytes)
{
    if (bytes.empty() || nestsTooDeeply(bytes))
        return nullptr;
    const wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    auto document = std::make_unique<wxXmlDocument>();
    return document->Load(in) && document->GetRoot() ? std::move(document) : nullptr;
}

std::unique_ptr<wxXmlDocument> loadXmlFile(const wxString& path)
{
    const std::optional<eBytes> bytes = tryReadFile(path);
    return bytes ? parseXml(*bytes) : nullptr;
}

eBytes xmlToBytes(const wxXmlDocument& document)
{
    eBytesOutputStream out;
    document.Save(out);
    return toUtf8(withoutControlCharacters(fromUtf8(out.bytes)));
}

bool saveXmlFile(const wxXmlDocument& document, const wxString& path)
{
    return tryWriteFile(path, xmlToBytes(document));
}
