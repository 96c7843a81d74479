#include "Mutator.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint32_t extremeNumbers[] = {0,     1,      2,      8,      0x20,    0x7F,      0x80,       0xFF,
                                       0x100, 0x7FF,  0x800,  0x7FFF, 0x8000,  0xFFFF,    0x7FFFFFFF, 0x80000000,
                                       0x400, 0xFFFE, 0x5000, 0x3FFF, 0x10000, 0xFFFFFFFF};

constexpr std::string_view extremeWords =
    "0 1 -1 2 3 7 31 32 33 64 127 128 -129 255 256 1000 2047 2048 32767 32768 -32768 65535 65536 1000000 2147483647 "
    "2147483648 -2147483647 -2147483648 4294967295 4294967296 9223372036854775807 -9223372036854775808 "
    "99999999999999999999 0.5 -0.0 1e-40 1e-320 1e39 1e308 -1e308 nan inf -inf 0x 0xFFFFFFFF - . %s%n%d $ ^ / .. "
    "../../x | : * 10** ( a/b/c/d &#10; &amp;&lt; \u00B0\u20AC\U0001F600";

struct eRun
{
    size_t start = 0;
    size_t size = 0;

    std::string in(const std::string& text) const { return text.substr(start, size); }
};

std::vector<eRun> findWords(std::string_view text)
{
    std::vector<eRun> words;
    for (size_t start = 0, end = 0; (start = text.find_first_not_of(" \n", end)) != text.npos;)
    {
        end = std::min(text.find_first_of(" \n", start), text.size());
        words.push_back({start, end - start});
    }
    return words;
}

// Where the parts of a document lie in its text. Editing that is many times quicker than copying and saving a tree.
struct eXmlOutline
{
    struct eElement
    {
        eRun whole;
        eRun name;
        size_t contentStart = 0; // 0 for <empty/>.
    };

    struct eAttribute
    {
        eRun name;
        eRun value;
    };

    // Takes what the toolkit writes, without comments.
    explicit eXmlOutline(std::string_view xml)
    {
        std::vector<size_t> open;
        for (size_t at = xml.find('<'); at != xml.npos; at = xml.find('<', at + 1))
        {
            if (xml[at + 1] == '/')
            {
                eRun& whole = elements[open.back()].whole;
                whole.size = xml.find('>', at) + 1 - whole.start;
                open.pop_back();
            }
            else if (xml[at + 1] != '?' && readStartTag(xml, at))
                open.push_back(elements.size() - 1);
        }
    }

    std::vector<eElement> elements;
    std::vector<eAttribute> attributes;

private:
    // True when an end tag is to come.
    bool readStartTag(std::string_view xml, size_t start)
    {
        size_t at = xml.find_first_of(" />", start);
        const eRun name{start + 1, at - start - 1};
        while (xml[at] == ' ')
        {
            const size_t equals = xml.find('=', at);
            const size_t end = xml.find('"', equals + 2);
            attributes.push_back({{at + 1, equals - at - 1}, {equals + 2, end - equals - 2}});
            at = end + 1;
        }
        const bool hasContent = xml[at] == '>';
        elements.push_back({{start, at + 2 - start}, name, hasContent ? at + 1 : 0});
        return hasContent;
    }
};
}

void eMutator::overwriteOnce(eMutableByteSpan bytes)
{
    if (bytes.empty())
        return;
    // Sizes and counts come first in every format.
    constexpr size_t headerSize = 48;
    const size_t at = below(oneIn(3) ? std::min(bytes.size(), headerSize) : bytes.size());
    switch (below(5))
    {
    case 0: bytes[at] ^= 1 << below(8); break;
    case 1: bytes[at] = static_cast<uint8_t>(m_random()); break;
    case 2: bytes[at] += oneIn(2) ? 1 : -1; break;
    default:
        uint32_t number = pick(extremeNumbers);
        for (size_t end = std::min(at + (size_t{1} << below(3)), bytes.size()); end > at; number >>= 8)
            bytes[--end] = static_cast<uint8_t>(number);
    }
}

void eMutator::overwrite(eMutableByteSpan bytes)
{
    for (size_t left = changeCount(); left > 0; --left)
        overwriteOnce(bytes);
}

eBytes eMutator::mutateBytes(eBytes bytes)
{
    for (size_t left = changeCount(); left > 0; --left)
    {
        const auto start = bytes.begin() + below(bytes.size());
        const auto end = start + std::min<size_t>(size_t{1} << below(8), bytes.end() - start);
        const eBytes run{start, end};
        switch (below(12))
        {
        case 0: bytes.erase(start, end); break;
        case 1: bytes.insert(start, run.begin(), run.end()); break;
        case 2: bytes.erase(start, bytes.end()); break;
        case 3: std::fill(start, end, oneIn(2) ? 0 : 0xFF); break;
        default: overwriteOnce(bytes);
        }
    }
    return bytes;
}

// A list of numbers, a rule or a formula changes in one word.
std::string eMutator::changedValue(std::string value)
{
    const std::vector<eRun> words = findWords(value);
    const eRun word = words.empty() || oneIn(6) ? eRun{0, value.size()} : pick(words);
    std::string replacement;
    switch (below(10))
    {
    case 0: break;
    case 1:
        for (size_t left = size_t{2} << below(8); left > 0 && replacement.size() < 4096; --left)
            replacement += word.in(value) + (words.size() > 1 ? " " : "");
        break;
    case 2: replacement = std::to_string(below(40)); break;
    default:
        const eRun extreme = pick(findWords(extremeWords));
        replacement = extremeWords.substr(extreme.start, extreme.size);
    }
    return value.replace(word.start, word.size, replacement);
}

void eMutator::changeXmlOnce(std::string& xml)
{
    const eXmlOutline outline{xml};
    if (outline.elements.size() < 2 || outline.attributes.empty())
        return;
    const auto& element = pick(std::span{outline.elements}.subspan(1));
    const auto& other = pick(outline.elements);
    const auto& attribute = pick(outline.attributes);
    const auto replace = [&](eRun run, const std::string& text) { xml.replace(run.start, run.size, text); };

    switch (below(16))
    {
    case 0: return replace(element.whole, "");
    case 1:
    {
        std::string copies;
        for (size_t left = oneIn(4) ? size_t{1} << below(10) : 1; left > 0 && copies.size() < 32768; --left)
            copies += element.whole.in(xml);
        return replace({element.whole.start}, copies);
    }
    case 2: return replace({other.contentStart ? other.contentStart : element.whole.start}, element.whole.in(xml));
    case 3:
    {
        const std::string name = other.name.in(xml);
        if (element.contentStart)
            replace({element.whole.start + element.whole.size - element.name.size - 1, element.name.size}, name);
        return replace(element.name, name);
    }
    case 4:
        if (element.contentStart)
        {
            const eRun text{element.contentStart, xml.find('<', element.contentStart) - element.contentStart};
            return replace(text, changedValue(text.in(xml)));
        }
        [[fallthrough]];
    case 5:
        return replace({attribute.name.start - 1, attribute.name.size + attribute.value.size + std::strlen(" =\"\"")},
                       "");
    case 6:
    case 7:
    {
        // Another element's attribute, unless this one has it.
        const size_t at = element.name.start + element.name.size;
        const std::string start = " " + attribute.name.in(xml) + "=\"";
        const std::string value = attribute.value.in(xml);
        if (xml.find(start, at) > xml.find('<', at))
            replace({at}, start + (oneIn(2) ? value : changedValue(value)) + '"');
        return;
    }
    case 8:
    case 9:
    {
        // What the attribute says elsewhere: names clash, types change and references go astray.
        std::vector<eRun> values;
        for (const auto& each : outline.attributes)
            if (xml.compare(each.name.start, each.name.size, xml, attribute.name.start, attribute.name.size) == 0)
                values.push_back(each.value);
        return replace(attribute.value, pick(values).in(xml));
    }
    default: return replace(attribute.value, changedValue(attribute.value.in(xml)));
    }
}

eBytes eMutator::mutateXml(std::string xml)
{
    if (oneIn(10))
        return mutateBytes({xml.begin(), xml.end()});
    for (size_t left = changeCount() * changeCount(); left > 0; --left)
        changeXmlOnce(xml);
    return {xml.begin(), xml.end()};
}
