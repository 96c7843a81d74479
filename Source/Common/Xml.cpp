#include "Common/Xml.h"

#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Text.h"
#include "Common/XmlReadAhead.h"

#include <cstring>
#include <expat.h>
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

// The toolkit and our readers walk, copy and free a tree by recursion, so a file could nest its way past the stack's
// end; and the toolkit appends each attribute at the end of its element's list, and its readers and ours scan values
// character by character, so a file could hold the GUI thread for minutes with a few megabytes. Before anything is
// built, depth and attributes are measured from the bytes where that is sure, and otherwise the same parser that the
// toolkit uses counts the elements that it opens and closes and the attributes it reads, so nothing in the text
// (comments, sections, quotes, entities) can hide an element or an attribute from the count.
class eXmlBoundsCheck
{
public:
    // Far below what walking or freeing a tree takes of the stack, also in a thread's and under the sanitizers.
    static constexpr int deepest = xmlLimits.deepestNesting;
    static constexpr size_t mostAttributes = xmlLimits.mostAttributes;
    static constexpr size_t longestValue = xmlLimits.longestAttributeValue;

    static bool isWithinBounds(eByteSpan bytes) { return isCertainlyWithin(bytes) || isWellFormedAndWithin(bytes); }

private:
    // Reads the markup as the parser does, at the speed of a search for '<', and is sure of the depth and the
    // attributes where the parser could not see more: in a well-formed document, and in the part of any other that the
    // parser reads before it fails, every '<' opens markup, and comments, sections, processing instructions and quoted
    // values end where the parser ends them. It is unsure, and leaves the count to the parser, where that need not
    // hold: text in units of two or four bytes, a document type that declares entities (which can expand into
    // elements), anything else that starts with "<!", an end tag without its start, and depths or attributes past the
    // limits (a value's bytes may hold references that the parser reads as fewer). Every encoding that the parser reads
    // in single bytes or in UTF-8 keeps the markup at its ASCII bytes.
    static bool isCertainlyWithin(eByteSpan bytes)
    {
        const std::string_view text{reinterpret_cast<const char*>(bytes.data()), bytes.size()};
        if (text.find('\0') != text.npos || text.starts_with("\xFE\xFF") || text.starts_with("\xFF\xFE"))
            return false;
        size_t at = 0;
        const auto skipPast = [&](std::string_view end) {
            at = text.find(end, at);
            if (at == text.npos)
                return false;
            at += end.size();
            return true;
        };
        // To the '>' that closes a tag or declaration, past quoted values. False for a '[' outside them, and for
        // more or longer values than an element may have.
        const auto skipTag = [&] {
            size_t values = 0, valueStart = 0;
            for (char quote = 0; at < text.size(); ++at)
            {
                const char each = text[at];
                if (quote)
                {
                    if (each != quote)
                        continue;
                    quote = 0;
                    if (at - valueStart > longestValue || ++values > mostAttributes)
                        return false;
                }
                else if (each == '"' || each == '\'')
                {
                    quote = each;
                    valueStart = at + 1;
                }
                else if (each == '>')
                    return true;
                else if (each == '[')
                    return false;
            }
            return false;
        };
        int depth = 0;
        while ((at = text.find('<', at)) != text.npos)
        {
            const std::string_view markup = text.substr(++at);
            if (markup.starts_with("!--"))
            {
                at += 3;
                if (!skipPast("-->"))
                    return false;
            }
            else if (markup.starts_with("![CDATA["))
            {
                if (!skipPast("]]>"))
                    return false;
            }
            else if (markup.starts_with('?'))
            {
                at += 1;
                if (!skipPast("?>"))
                    return false;
            }
            else if (markup.starts_with('!'))
            {
                if (!markup.starts_with("!DOCTYPE") || !skipTag())
                    return false;
            }
            else if (markup.starts_with('/'))
            {
                if (--depth < 0 || !skipPast(">"))
                    return false;
            }
            else
            {
                // The parser opens an empty element too, and closes it at once.
                if (depth + 1 > deepest || !skipTag())
                    return false;
                if (text[at - 1] != '/')
                    ++depth;
                ++at;
            }
        }
        return true;
    }

    // A document that this pass refuses would not be read by the toolkit either.
    static bool isWellFormedAndWithin(eByteSpan bytes)
    {
        const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser{
            XML_ParserCreate(nullptr), &XML_ParserFree};
        if (!parser)
            return false;
        eXmlBoundsCheck check{parser.get()};
        XML_SetUserData(parser.get(), &check);
        XML_SetElementHandler(parser.get(), &opened, &closed);
        XML_SetUnknownEncodingHandler(parser.get(), &anySingleByteEncoding, nullptr);

        constexpr size_t chunkSize = 1 << 20;
        for (size_t at = 0; at < bytes.size(); at += chunkSize)
        {
            const size_t size = std::min(chunkSize, bytes.size() - at);
            const bool last = at + size == bytes.size();
            if (XML_Parse(parser.get(), reinterpret_cast<const char*>(bytes.data() + at), static_cast<int>(size),
                          last) != XML_STATUS_OK)
                return false;
        }
        return true;
    }

    explicit eXmlBoundsCheck(XML_Parser parser) : m_parser{parser} {}

    // The attributes come as pairs of name and value, ended by a null.
    static void XMLCALL opened(void* data, const XML_Char*, const XML_Char** attributes)
    {
        auto* check = static_cast<eXmlBoundsCheck*>(data);
        size_t count = 0;
        bool withinBounds = ++check->m_depth <= deepest;
        for (; withinBounds && attributes[2 * count]; ++count)
            withinBounds = count < mostAttributes && std::strlen(attributes[2 * count + 1]) <= longestValue;
        if (!withinBounds)
            XML_StopParser(check->m_parser, XML_FALSE);
    }

    static void XMLCALL closed(void* data, const XML_Char*) { --static_cast<eXmlBoundsCheck*>(data)->m_depth; }

    // The toolkit reads the 8-bit code pages. Only the markup counts here, and it is ASCII in every one of them.
    static int XMLCALL anySingleByteEncoding(void*, const XML_Char*, XML_Encoding* encoding)
    {
        for (int byte = 0; byte < 256; ++byte)
            encoding->map[byte] = byte;
        encoding->data = nullptr;
        encoding->convert = nullptr;
        encoding->release = nullptr;
        return XML_STATUS_OK;
    }

    XML_Parser m_parser;
    int m_depth = 0;
};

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

namespace
{
// Whether the stored name is the ASCII name, compared character by character.
bool isAsciiName(const wxString& stored, std::string_view wanted)
{
    return stored.length() == wanted.size() &&
           std::equal(wanted.begin(), wanted.end(), stored.wx_str(),
                      [](char ascii, wxStringCharType each) { return each == static_cast<wxStringCharType>(ascii); });
}
} // namespace

wxXmlNode* findXmlChild(const wxXmlNode* node, const wxString& name)
{
    return findChild(node, [&](const wxXmlNode* child) { return child->GetName() == name; });
}

wxXmlNode* findXmlChild(const wxXmlNode* node, const char* name)
{
    return findChild(node, [&](const wxXmlNode* child) { return isAsciiName(child->GetName(), name); });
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

std::vector<wxXmlNode*> xmlChildren(const wxXmlNode* node, const char* name)
{
    std::vector<wxXmlNode*> children = xmlChildren(node);
    std::erase_if(children, [&](const wxXmlNode* child) { return !isAsciiName(child->GetName(), name); });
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

namespace
{
const wxXmlAttribute* findAsciiAttribute(const wxXmlNode* node, const char* name)
{
    for (const wxXmlAttribute* each = node ? node->GetAttributes() : nullptr; each; each = each->GetNext())
    {
        if (isAsciiName(each->GetName(), name))
            return each;
    }
    return nullptr;
}
} // namespace

wxString getXmlAttr(const wxXmlNode* node, const char* name, const wxString& fallback)
{
    const wxXmlAttribute* attribute = findAsciiAttribute(node, name);
    return attribute ? attribute->GetValue() : fallback;
}

wxString getXmlAttr(const wxXmlNode* node, const char* name, const char* fallback)
{
    const wxXmlAttribute* attribute = findAsciiAttribute(node, name);
    return attribute ? attribute->GetValue() : wxString{fallback};
}

wxString getXmlAttr(const wxXmlNode* node, const wxString& name, const char* fallback)
{
    const wxXmlAttribute* attribute = findAttribute(node, name);
    return attribute ? attribute->GetValue() : wxString{fallback};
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

namespace
{
// Builds the same tree as the toolkit's own reader, from the same parser, for a document whose character data between
// elements is only layout: without the toolkit's conversions of each name and value through its converter objects,
// and with each node and attribute put after the last one of its list, not at the end of a walk along it. The
// parser's output is always well-formed UTF-8.
class eXmlTreeBuilder
{
public:
    std::unique_ptr<wxXmlDocument> build(eByteSpan bytes)
    {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, onStart, onEnd);
        XML_SetCharacterDataHandler(parser, onText);
        XML_SetCdataSectionHandler(parser, onCdataStart, onCdataEnd);
        XML_SetCommentHandler(parser, onComment);
        XML_SetProcessingInstructionHandler(parser, onInstruction);
        XML_SetXmlDeclHandler(parser, onDeclaration);
        XML_SetStartDoctypeDeclHandler(parser, onDocumentType);
        // As the toolkit's reader, which has one: references to the document's own entities in character data are
        // given to it, and dropped, not expanded.
        XML_SetDefaultHandler(parser, [](void*, const char*, int) {});
        const bool parsed = XML_Parse(parser, reinterpret_cast<const char*>(bytes.data()),
                                      static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK;
        XML_ParserFree(parser);
        if (!parsed || !m_root)
            return nullptr;
        m_document->SetDocumentNode(m_documentNode.release());
        return std::move(m_document);
    }

private:
    static eXmlTreeBuilder& self(void* data) { return *static_cast<eXmlTreeBuilder*>(data); }

    wxString text(const char* utf8, size_t length)
    {
        m_wide.clear();
        const auto* at = reinterpret_cast<const unsigned char*>(utf8);
        const auto* end = at + length;
        while (at < end)
        {
            char32_t code = *at++;
            if (code >= 0x80)
            {
                const int more = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : 1;
                code &= 0x3F >> more;
                for (int i = 0; i < more && at < end; ++i)
                    code = code << 6 | (*at++ & 0x3F);
            }
            m_wide.push_back(static_cast<wchar_t>(code));
        }
        return wxString{m_wide.data(), m_wide.size()};
    }
    wxString text(const char* utf8) { return text(utf8, std::strlen(utf8)); }

    // Inside the root, or before and after it.
    wxXmlNode& parent() { return m_open ? *m_open : *m_documentNode; }
    void append(wxXmlNode* node)
    {
        parent().InsertChildAfter(node, m_last);
        m_last = node;
    }

    static void onStart(void* data, const char* name, const char** attributes)
    {
        eXmlTreeBuilder& builder = self(data);
        auto* node = new wxXmlNode{wxXML_ELEMENT_NODE, builder.text(name)};
        wxXmlAttribute* last = nullptr;
        for (const char** pair = attributes; *pair; pair += 2)
        {
            auto* attribute = new wxXmlAttribute{builder.text(pair[0]), builder.text(pair[1])};
            if (last)
                last->SetNext(attribute);
            else
                node->SetAttributes(attribute);
            last = attribute;
        }
        builder.append(node);
        if (!builder.m_open)
            builder.m_root = node;
        builder.m_open = node;
        builder.m_last = nullptr;
        builder.m_text = nullptr;
    }

    static void onEnd(void* data, const char*)
    {
        eXmlTreeBuilder& builder = self(data);
        builder.m_last = builder.m_open;
        builder.m_open = builder.m_open->GetParent();
        if (builder.m_open == builder.m_documentNode.get())
            builder.m_open = nullptr;
        builder.m_text = nullptr;
    }

    // As the toolkit's reader: a piece of character data that starts a run and is only blanks is dropped, and the
    // pieces after it join the node that the first other piece starts.
    static void onText(void* data, const char* piece, int length)
    {
        eXmlTreeBuilder& builder = self(data);
        if (!builder.m_open)
            return;
        if (builder.m_text)
        {
            builder.m_text->SetContent(builder.m_text->GetContent() + builder.text(piece, static_cast<size_t>(length)));
            return;
        }
        const std::string_view bytes{piece, static_cast<size_t>(length)};
        if (bytes.find_first_not_of(" \t\r\n") == bytes.npos)
            return;
        auto* node = new wxXmlNode{wxXML_TEXT_NODE, "text", builder.text(piece, static_cast<size_t>(length))};
        builder.append(node);
        builder.m_text = node;
    }

    static void onCdataStart(void* data)
    {
        eXmlTreeBuilder& builder = self(data);
        if (!builder.m_open)
            return;
        auto* node = new wxXmlNode{wxXML_CDATA_SECTION_NODE, "cdata", {}};
        builder.append(node);
        builder.m_text = node;
    }

    static void onCdataEnd(void* data) { self(data).m_text = nullptr; }

    static void onComment(void* data, const char* comment)
    {
        eXmlTreeBuilder& builder = self(data);
        builder.append(new wxXmlNode{wxXML_COMMENT_NODE, "comment", builder.text(comment)});
        builder.m_text = nullptr;
    }

    static void onInstruction(void* data, const char* target, const char* content)
    {
        eXmlTreeBuilder& builder = self(data);
        builder.append(new wxXmlNode{wxXML_PI_NODE, builder.text(target), builder.text(content)});
        builder.m_text = nullptr;
    }

    static void onDeclaration(void* data, const char* version, const char* encoding, int)
    {
        eXmlTreeBuilder& builder = self(data);
        if (version)
            builder.m_document->SetVersion(builder.text(version));
        if (encoding)
            builder.m_document->SetFileEncoding(builder.text(encoding));
    }

    static void onDocumentType(void* data, const char* name, const char* system, const char* identifier, int)
    {
        eXmlTreeBuilder& builder = self(data);
        const auto text = [&](const char* utf8) { return utf8 ? builder.text(utf8) : wxString{}; };
        builder.m_document->SetDoctype(wxXmlDoctype{text(name), text(system), text(identifier)});
    }

    std::unique_ptr<wxXmlDocument> m_document = std::make_unique<wxXmlDocument>();
    std::unique_ptr<wxXmlNode> m_documentNode = std::make_unique<wxXmlNode>(wxXML_DOCUMENT_NODE, wxString{});
    wxXmlNode* m_root = nullptr;
    wxXmlNode* m_open = nullptr; // The element whose content is read; null outside the root.
    wxXmlNode* m_last = nullptr; // The last child of the open element, or of the document outside it.
    wxXmlNode* m_text = nullptr; // The character data that the next piece joins.
    std::wstring m_wide;
};
} // namespace

std::unique_ptr<wxXmlDocument> parseXml(eByteSpan bytes, int flags)
{
    if (bytes.empty() || !eXmlBoundsCheck::isWithinBounds(bytes))
        return nullptr;
    // The toolkit's reader also knows encodings that the parser lacks.
    if (flags == wxXMLDOC_NONE)
        if (std::unique_ptr<wxXmlDocument> document = eXmlTreeBuilder{}.build(bytes))
            return document;
    const wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    auto document = std::make_unique<wxXmlDocument>();
    return document->Load(in, "UTF-8", flags) && document->GetRoot() ? std::move(document) : nullptr;
}

std::unique_ptr<wxXmlDocument> parseXmlByParserAlone(eByteSpan bytes)
{
    if (bytes.empty() || !eXmlBoundsCheck::isWithinBounds(bytes))
        return nullptr;
    return eXmlTreeBuilder{}.build(bytes);
}

std::unique_ptr<wxXmlDocument> loadXmlFile(const wxString& path, int flags)
{
    if (flags == wxXMLDOC_NONE)
        if (std::unique_ptr<wxXmlDocument> document = eXmlReadAhead::take(path))
            return document;
    const std::optional<eBytes> bytes = tryReadFile(path);
    return bytes ? parseXml(*bytes, flags) : nullptr;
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
