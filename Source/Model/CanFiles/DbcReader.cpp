#include "Model/CanFiles/DbcReader.h"

#include "Common/Files.h"
#include "Common/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <iterator>
#include <numeric>
#include <unordered_map>

namespace
{
constexpr const char* pseudoMessageName = "VECTOR__INDEPENDENT_SIG_MSG";
constexpr uint32_t maxStandardId = 0x7FF;
constexpr uint32_t maxExtendedId = 0x1FFFFFFF;
constexpr uint64_t dbcExtendedMarker = 0x80000000; // Bit 31 of a DBC identifier: an extended frame.
constexpr int dataBits = 64;
// Of a name or a unit, in bytes of the file, which are its characters. A bus's names are short identifiers: a longer
// text is cut, so that a damaged file cannot make the list take many times its size.
constexpr size_t maxDbcTextLength = 255;
// Of a cut text in the sentence that tells of it.
constexpr size_t quotedTextLength = 32;

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r'); // Tab, line feed, vertical tab, form feed, carriage return.
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

[[gnu::always_inline]] inline void skip(std::string_view& cursor)
{
    size_t i = 0;
    while (i < cursor.size() && isSpace(cursor[i]))
        ++i;
    cursor.remove_prefix(i);
}

// White space and the one delimiter of the field that follows. Most fields follow their delimiter directly.
[[gnu::always_inline]] inline void skip(std::string_view& cursor, char delimiter)
{
    size_t i = 0;
    while (i < cursor.size() && (cursor[i] == delimiter || isSpace(cursor[i])))
        ++i;
    cursor.remove_prefix(i);
}

// A run of decimal digits, saturated at the 64-bit limit; 0 for none.
[[gnu::always_inline]] inline uint64_t takeDigits(std::string_view& cursor, bool* found = nullptr)
{
    uint64_t value = 0;
    size_t i = 0;
    for (; i < cursor.size() && isDigit(cursor[i]); ++i)
        value = value > UINT64_MAX / 10 ? UINT64_MAX : value * 10 + static_cast<unsigned>(cursor[i] - '0');
    if (found)
        *found = i > 0;
    cursor.remove_prefix(i);
    return value;
}

// Up to the first white space or colon.
[[gnu::always_inline]] inline std::string_view takeName(std::string_view& cursor)
{
    size_t i = 0;
    while (i < cursor.size() && !isSpace(cursor[i]) && cursor[i] != ':')
        ++i;
    const std::string_view name = cursor.substr(0, i);
    cursor.remove_prefix(i);
    return name;
}

bool startsWithKeyword(std::string_view line, std::string_view keyword)
{
    if (line.size() <= keyword.size() || !isSpace(line[keyword.size()]))
        return false;
    for (size_t i = 0; i < keyword.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != keyword[i])
            return false;
    return true;
}

// The text between double quotes at the cursor, as written: a backslash keeps the quote after it.
std::string_view takeQuoted(std::string_view& cursor)
{
    if (cursor.empty() || cursor[0] != '"')
        return {};
    size_t i = 1;
    for (; i < cursor.size() && cursor[i] != '"'; ++i)
        if (cursor[i] == '\\' && i + 1 < cursor.size() && cursor[i + 1] == '"')
            ++i;
    const std::string_view text = cursor.substr(1, i - 1);
    cursor.remove_prefix(std::min(cursor.size(), i + 1));
    return text;
}

// Whether a quoted text begins in the line and does not end there; a backslash keeps the quote after it.
bool leavesQuoteOpen(std::string_view line)
{
    bool open = false;
    for (size_t i = 0; i < line.size(); ++i)
        if (open && line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"')
            ++i;
        else if (line[i] == '"')
            open = !open;
    return open;
}

// Past the line in which a quoted text that began before `next` ends, and past any further one that the rest of
// that line begins; or `end`.
const char* pastQuotedText(const char* next, const char* const end)
{
    while (next < end)
    {
        for (; next < end; ++next)
            if (*next == '\\' && next + 1 < end && next[1] == '"')
                ++next;
            else if (*next == '"')
                break;
        if (next >= end)
            return end;
        const char* rest = next + 1;
        const auto* lineEnd = static_cast<const char*>(std::memchr(rest, '\n', static_cast<size_t>(end - rest)));
        next = lineEnd ? lineEnd + 1 : end;
        if (!leavesQuoteOpen({rest, static_cast<size_t>((lineEnd ? lineEnd : end) - rest)}))
            return next;
    }
    return end;
}

// The first characters of a text that was cut, to name it by.
wxString beginningOf(std::string_view text)
{
    return fromWindows1252(text.substr(0, quotedTextLength)) + (text.size() > quotedTextLength ? "..." : "");
}

// The text, cut to maxDbcTextLength with a sentence for the user that says so.
template <class Whose>
std::string_view boundedText(std::string_view text, std::vector<wxString>& leftOut, const Whose& whose)
{
    if (text.size() <= maxDbcTextLength)
        return text;
    leftOut.push_back(wxString::Format("%s has %zu characters: it was cut to its first %zu.", whose(), text.size(),
                                       maxDbcTextLength));
    return text.substr(0, maxDbcTextLength);
}

wxString hexId(uint64_t id)
{
    return wxString::Format("0x%llX", static_cast<unsigned long long>(id));
}

// The position of the least significant bit of a Motorola signal, whose DBC start bit is that of its most
// significant bit in the DBC's own numbering (bit 7 of byte 0 is 7, bit 0 of byte 1 is 8); -1 when it leaves the
// data bytes.
int motorolaLsb(uint64_t dbcStartBit, uint64_t bitCount)
{
    if (dbcStartBit >= dataBits)
        return -1;
    const int msb = static_cast<int>(8 * (7 - dbcStartBit / 8) + dbcStartBit % 8);
    return msb + 1 >= static_cast<int>(bitCount) ? msb + 1 - static_cast<int>(bitCount) : -1;
}
} // namespace

namespace
{
wchar_t latin1Character(unsigned char byte)
{
    return static_cast<wchar_t>(byte);
}

wchar_t windows1252Character(unsigned char byte)
{
    // 0x80 to 0x9F; 0xFFFD where the code page has no character.
    static constexpr wchar_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
    };
    return byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : static_cast<wchar_t>(byte);
}

// One character a byte, through a buffer that is kept.
wxString decodeBytes(std::string_view bytes, wchar_t (*character)(unsigned char))
{
    static thread_local std::wstring buffer;
    buffer.resize(bytes.size());
    std::transform(bytes.begin(), bytes.end(), buffer.begin(),
                   [&](char c) { return character(static_cast<unsigned char>(c)); });
    return wxString{buffer.data(), buffer.size()};
}

// A key whose plain order is the natural order of names (naturalCompareNoCase): letters without their case, and
// each run of digits as '0', the count of its digits without leading zeros, and those digits. Runs so compare by
// value, and sit among the other characters where a digit would.
void appendNaturalKey(std::string_view name, std::wstring& key)
{
    for (size_t i = 0; i < name.size();)
    {
        if (!isDigit(name[i]))
        {
            const wchar_t c = windows1252Character(static_cast<unsigned char>(name[i++]));
            key += c < 0x80 ? (c >= 'A' && c <= 'Z' ? static_cast<wchar_t>(c + ('a' - 'A')) : c)
                            : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
            continue;
        }
        size_t end = i;
        while (end < name.size() && isDigit(name[end]))
            ++end;
        while (i < end && name[i] == '0')
            ++i;
        key += L'0';
        key += static_cast<wchar_t>(end - i);
        for (; i < end; ++i)
            key += static_cast<wchar_t>(name[i]);
    }
}

bool nameLess(const eDbcSignal& a, const eDbcSignal& b)
{
    return naturalCompareNoCase(a.nameBytes, b.nameBytes, windows1252Character) < 0;
}
} // namespace

wxString eDbcSignal::name() const
{
    return fromWindows1252(nameBytes);
}

wxString eDbcSignal::unit() const
{
    if (unitBytes.find('\\') == std::string_view::npos)
        return fromLatin1(unitBytes);
    std::string text;
    for (size_t i = 0; i < unitBytes.size(); ++i)
    {
        if (unitBytes[i] == '\\' && i + 1 < unitBytes.size() && unitBytes[i + 1] == '"')
            ++i;
        text += unitBytes[i];
    }
    return fromLatin1(text);
}

void eDbcMessage::swap(eDbcMessage& other) noexcept
{
    std::swap(id, other.id);
    std::swap(dlc, other.dlc);
    name.swap(other.name);
    signals.swap(other.signals);
    std::swap(extendedMultiplexing, other.extendedMultiplexing);
}

wxString whyNotReceivable(const eDbcSignal& signal, const eDbcMessage& message)
{
    constexpr int channelBits = 32;
    if (signal.valueType == dbcFloat64)
        return wxString::Format("Signal '%s' of message '%s' was left out: it is a 64-bit floating-point number, "
                                "which a channel cannot hold.",
                                signal.name(), message.name);
    if (signal.valueType == dbcFloat32 && signal.bitCount != channelBits)
        return wxString::Format("Signal '%s' of message '%s' was left out: it is a floating-point number of %i bits, "
                                "not %i.",
                                signal.name(), message.name, signal.bitCount, channelBits);
    if (signal.bitCount > channelBits)
        return wxString::Format("Signal '%s' of message '%s' was left out: it has %i bits, a channel at most %i.",
                                signal.name(), message.name, signal.bitCount, channelBits);
    return {};
}

double parseDbcNumber(std::string_view& cursor)
{
    // Most numbers in a DBC file are short decimals. With up to 15 digits, and a power of ten up to 22, both are
    // exact doubles, so one multiplication or division gives the correctly rounded value: the digits are gathered
    // while scanning, and only other numbers go through the general conversion.
    static constexpr double powers[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int maxExactDigits = 15;
    constexpr int maxExactPower = 22;
    const size_t size = cursor.size();
    size_t i = 0;
    const bool negative = i < size && cursor[i] == '-';
    if (i < size && (cursor[i] == '-' || cursor[i] == '+'))
        ++i;
    const size_t first = i;
    int64_t digits = 0;
    int count = 0, decimals = 0;
    for (; i < size && isDigit(cursor[i]); ++i, ++count)
        digits = count < maxExactDigits ? digits * 10 + (cursor[i] - '0') : digits;
    bool any = count > 0;
    if (i < size && cursor[i] == '.')
    {
        const size_t point = ++i;
        for (; i < size && isDigit(cursor[i]); ++i, ++count)
            digits = count < maxExactDigits ? digits * 10 + (cursor[i] - '0') : digits;
        decimals = static_cast<int>(i - point);
        any = any || i > point;
    }
    int power = -decimals;
    if (any && i < size && (cursor[i] == 'e' || cursor[i] == 'E'))
    {
        const size_t mark = i++;
        const bool negativeExponent = i < size && cursor[i] == '-';
        if (i < size && (cursor[i] == '-' || cursor[i] == '+'))
            ++i;
        const size_t from = i;
        int exponent = 0;
        for (; i < size && isDigit(cursor[i]); ++i)
            exponent = std::min(exponent * 10 + (cursor[i] - '0'), 10000);
        if (i == from)
            i = mark;
        else
            power += negativeExponent ? -exponent : exponent;
    }
    const std::string_view text = cursor.substr(first, i - first);
    cursor.remove_prefix(i);
    if (!any)
        return 0;
    double value = 0;
    if (count <= maxExactDigits && power >= -maxExactPower && power <= maxExactPower)
        value = power >= 0 ? static_cast<double>(digits) * powers[power] : static_cast<double>(digits) / powers[-power];
    else
    {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || !std::isfinite(value))
            return 0;
    }
    return negative ? -value : value;
}

wxString fromLatin1(std::string_view bytes)
{
    return decodeBytes(bytes, latin1Character);
}

wxString fromWindows1252(std::string_view bytes)
{
    return decodeBytes(bytes, windows1252Character);
}

size_t appendWindows1252(std::string_view bytes, std::wstring& text)
{
    const size_t from = text.size();
    text.resize(from + bytes.size());
    size_t utf8 = 0;
    std::transform(bytes.begin(), bytes.end(), text.begin() + static_cast<ptrdiff_t>(from), [&](char c) {
        const wchar_t character = windows1252Character(static_cast<unsigned char>(c));
        utf8 += character < 0x80 ? 1 : character < 0x800 ? 2 : 3; // The code page has no character beyond U+FFFF.
        return character;
    });
    return utf8;
}

bool eDbcConverter::loadDbcFile(const wxString& path)
{
    std::optional<eBytes> bytes = tryReadFile(path);
    if (!bytes)
    {
        failure = wxString::Format("Failed to open file '%s'", path);
        return false;
    }
    loadText(std::make_shared<const eBytes>(std::move(*bytes)));
    return true;
}

void eDbcConverter::loadDbcText(eByteSpan text)
{
    loadText(std::make_shared<const eBytes>(text.begin(), text.end()));
}

void eDbcConverter::loadText(std::shared_ptr<const eBytes> text)
{
    m_texts.push_back(text);
    m_inLeftOutMessage = false;
    const size_t firstMessage = messages.size();
    const char* next = reinterpret_cast<const char*>(text->data());
    const char* const end = next + text->size();
    while (next < end)
    {
        const char* lineEnd = static_cast<const char*>(std::memchr(next, '\n', static_cast<size_t>(end - next)));
        if (!lineEnd)
            lineEnd = end;
        std::string_view line{next, static_cast<size_t>(lineEnd - next)};
        next = lineEnd + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        skip(line);
        if (startsWithKeyword(line, "BO_"))
            readMessageLine(line.substr(4));
        else if (startsWithKeyword(line, "SG_"))
            readSignalLine(line.substr(4));
        else if (startsWithKeyword(line, "SIG_VALTYPE_"))
            readValueTypeLine(line.substr(13));
        else if (startsWithKeyword(line, "SG_MUL_VAL_"))
            readMultiplexLine(line.substr(12));
        // A comment's text may run over several lines: they are its text, never statements.
        else if (leavesQuoteOpen(line))
            next = pastQuotedText(next, end);
    }
    closeMessage();
    std::vector<eDbcSignal>{}.swap(m_pending);
    applyAnnotations(firstMessage);
    finish(false);
}

void eDbcConverter::closeMessage()
{
    if (m_pending.empty())
        return;
    std::vector<eDbcSignal>& signals = messages.back().signals;
    if (!signals.empty()) // Signals of a second file before its first message.
    {
        std::move(m_pending.begin(), m_pending.end(), std::back_inserter(signals));
        m_pending.clear();
        sortSignals(signals);
        return;
    }
    // Sorted where they were gathered, by keys made once, then moved once into a list of their own size.
    m_keys.clear();
    m_keyEnds.clear();
    for (const eDbcSignal& signal : m_pending)
    {
        appendNaturalKey(signal.nameBytes, m_keys);
        m_keyEnds.push_back(m_keys.size());
    }
    // Made once the keys no longer move.
    m_keyViews.clear();
    for (size_t i = 0, from = 0; i < m_keyEnds.size(); from = m_keyEnds[i++])
        m_keyViews.push_back(std::wstring_view{m_keys}.substr(from, m_keyEnds[i] - from));
    m_order.resize(m_pending.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    std::sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) { return m_keyViews[a] < m_keyViews[b]; });
    signals.reserve(m_pending.size());
    for (const size_t i : m_order)
        signals.push_back(std::move(m_pending[i]));
    m_pending.clear();
}

void eDbcConverter::readMessageLine(std::string_view line)
{
    closeMessage();
    skip(line);
    const uint64_t dbcId = takeDigits(line);
    skip(line);
    const std::string_view nameBytes = takeName(line);
    const wxString name = fromWindows1252(boundedText(
        nameBytes, leftOut, [&] { return wxString::Format("The name of message '%s'", beginningOf(nameBytes)); }));
    skip(line, ':');
    const uint64_t dlc = takeDigits(line);

    eDbcMessage message;
    message.name = name;
    message.dlc = static_cast<uint8_t>(std::min<uint64_t>(dlc, 255));
    const bool extended = (dbcId & dbcExtendedMarker) != 0;
    const uint64_t id = extended ? dbcId & ~dbcExtendedMarker : dbcId;
    m_inLeftOutMessage = false;
    if (extended && dbcId == 0xC0000000 && name == pseudoMessageName)
        message.id = dbcExtendedFlag; // Dropped with its signals by finishLoad.
    else if (dbcId > UINT32_MAX || id > (extended ? maxExtendedId : maxStandardId))
    {
        leftOut.push_back(wxString::Format("Message '%s' was left out: its identifier %s is beyond %s.", name,
                                           hexId(id), extended ? "0x1FFFFFFF" : "0x7FF"));
        m_inLeftOutMessage = true;
        return;
    }
    else
        message.id = static_cast<uint32_t>(id) | (extended ? dbcExtendedFlag : 0);
    messages.push_back(std::move(message));
}

void eDbcConverter::readSignalLine(std::string_view line)
{
    eDbcSignal signal;
    skip(line);
    signal.nameBytes = takeName(line);
    skip(line);
    if (!line.empty() && line[0] == 'M')
    {
        signal.muxRole = dbcMultiplexor;
        line.remove_prefix(1);
    }
    else if (!line.empty() && line[0] == 'm')
    {
        line.remove_prefix(1);
        signal.muxRole = dbcMultiplexed;
        signal.muxValue = static_cast<int>(std::min<uint64_t>(takeDigits(line), INT32_MAX));
        if (!line.empty() && line[0] == 'M') // Both at once: extended multiplexing.
        {
            line.remove_prefix(1);
            if (!messages.empty() && !m_inLeftOutMessage)
                messages.back().extendedMultiplexing = true;
        }
    }
    skip(line, ':');
    const uint64_t startBit = takeDigits(line);
    skip(line, '|');
    const uint64_t bitCount = takeDigits(line);
    skip(line, '@');
    if (!line.empty())
    {
        signal.isMotorola = line[0] == '0';
        line.remove_prefix(1);
    }
    skip(line);
    if (!line.empty())
    {
        signal.isSigned = line[0] == '-';
        line.remove_prefix(1);
    }
    skip(line, '(');
    signal.factor = parseDbcNumber(line);
    skip(line, ',');
    signal.offset = parseDbcNumber(line);
    skip(line, ')');
    skip(line, '[');
    signal.minimum = parseDbcNumber(line);
    skip(line, '|');
    signal.maximum = parseDbcNumber(line);
    skip(line, ']');
    signal.unitBytes = takeQuoted(line);

    if (m_inLeftOutMessage)
        return;
    if (messages.empty())
        return;
    const eDbcMessage& message = messages.back();
    const std::string_view fullName = signal.nameBytes;
    signal.nameBytes = boundedText(fullName, leftOut, [&] {
        return wxString::Format("The name of signal '%s' of message '%s'", beginningOf(fullName), message.name);
    });
    signal.unitBytes = boundedText(signal.unitBytes, leftOut, [&] {
        return wxString::Format("The unit of signal '%s' of message '%s'", beginningOf(fullName), message.name);
    });
    const int lsb = signal.isMotorola                                        ? motorolaLsb(startBit, bitCount)
                    : startBit < dataBits && bitCount <= dataBits - startBit ? static_cast<int>(startBit)
                                                                             : -1;
    if (bitCount == 0 || bitCount > dataBits || lsb < 0 || lsb + bitCount > dataBits)
    {
        leftOut.push_back(wxString::Format(
            "Signal '%s' of message '%s' was left out: %llu bits from bit %llu do not lie inside the 8 data bytes.",
            signal.name(), message.name, static_cast<unsigned long long>(bitCount),
            static_cast<unsigned long long>(startBit)));
        return;
    }
    signal.startBit = static_cast<uint8_t>(lsb);
    signal.bitCount = static_cast<uint8_t>(bitCount);
    m_pending.push_back(std::move(signal));
}

namespace
{
uint32_t storedId(uint64_t dbcId)
{
    return dbcId & dbcExtendedMarker ? static_cast<uint32_t>(dbcId & ~dbcExtendedMarker) | dbcExtendedFlag
                                     : static_cast<uint32_t>(std::min<uint64_t>(dbcId, UINT32_MAX));
}
} // namespace

// SIG_VALTYPE_ <message id> <signal> : <0 integer, 1 float, 2 double> ;
void eDbcConverter::readValueTypeLine(std::string_view line)
{
    eAnnotation annotation;
    skip(line);
    annotation.messageId = storedId(takeDigits(line));
    skip(line);
    annotation.signal = takeName(line);
    skip(line, ':');
    const uint64_t type = takeDigits(line);
    annotation.valueType = type == 1 ? dbcFloat32 : type == 2 ? dbcFloat64 : dbcInteger;
    m_annotations.push_back(annotation);
}

// SG_MUL_VAL_ <message id> <signal> <multiplexor> <from>-<to>, ... ;
void eDbcConverter::readMultiplexLine(std::string_view line)
{
    eAnnotation annotation;
    skip(line);
    annotation.messageId = storedId(takeDigits(line));
    skip(line);
    annotation.signal = takeName(line);
    skip(line);
    annotation.multiplexor = takeName(line);
    skip(line);
    const uint64_t from = takeDigits(line);
    skip(line, '-');
    const uint64_t to = takeDigits(line);
    skip(line);
    annotation.singleValue = from == to && (line.empty() || line[0] == ';');
    annotation.value = from;
    annotation.isMultiplexLine = true;
    m_annotations.push_back(annotation);
}

void eDbcConverter::applyAnnotations(size_t firstMessage)
{
    if (!m_annotations.empty())
    {
        std::unordered_multimap<uint32_t, size_t> byId;
        for (size_t m = firstMessage; m < messages.size(); ++m)
            byId.emplace(messages[m].id, m);
        for (const eAnnotation& annotation : m_annotations)
            for (auto [at, end] = byId.equal_range(annotation.messageId); at != end; ++at)
            {
                eDbcMessage& message = messages[at->second];
                const auto signal = std::ranges::find(message.signals, annotation.signal, &eDbcSignal::nameBytes);
                if (signal == message.signals.end())
                    continue;
                if (!annotation.isMultiplexLine)
                {
                    signal->valueType = annotation.valueType;
                    continue;
                }
                const auto multiplexor = std::ranges::find(message.signals, dbcMultiplexor, &eDbcSignal::muxRole);
                const bool plain = annotation.singleValue && multiplexor != message.signals.end() &&
                                   multiplexor->nameBytes == annotation.multiplexor &&
                                   signal->muxRole == dbcMultiplexed &&
                                   annotation.value == static_cast<uint64_t>(signal->muxValue);
                if (!plain)
                    message.extendedMultiplexing = true;
            }
        std::vector<eAnnotation>{}.swap(m_annotations);
    }
    for (size_t m = firstMessage; m < messages.size(); ++m)
    {
        eDbcMessage& message = messages[m];
        if (!message.extendedMultiplexing)
            continue;
        const auto removed =
            std::erase_if(message.signals, [](const eDbcSignal& signal) { return signal.muxRole == dbcMultiplexed; });
        if (removed > 0)
            leftOut.push_back(wxString::Format("Message '%s' uses extended multiplexing, which is not supported: %s.",
                                               message.name,
                                               removed == 1 ? wxString{"its multiplexed signal was left out"}
                                                            : wxString::Format("its %zu multiplexed signals were "
                                                                               "left out",
                                                                               removed)));
    }
}

void eDbcConverter::finishLoad()
{
    finish(true);
}

void eDbcConverter::sortSignals(std::vector<eDbcSignal>& signals)
{
    if (std::is_sorted(signals.begin(), signals.end(), nameLess))
        return;
    // Sorting positions and then moving each signal once costs far less than moving signals about.
    m_order.resize(signals.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    std::sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) { return nameLess(signals[a], signals[b]); });
    std::vector<eDbcSignal> sorted;
    sorted.reserve(signals.size());
    for (const size_t i : m_order)
        sorted.push_back(std::move(signals[i]));
    signals.swap(sorted);
}

void eDbcConverter::finish(bool sortEachMessage)
{
    const auto byId = [](const eDbcMessage& a, const eDbcMessage& b) { return a.id < b.id; };
    if (!std::is_sorted(messages.begin(), messages.end(), byId))
        std::stable_sort(messages.begin(), messages.end(), byId);
    if (sortEachMessage)
        for (eDbcMessage& message : messages)
            sortSignals(message.signals);
    const auto pseudo = std::find_if(messages.begin(), messages.end(), [](const eDbcMessage& message) {
        return message.id == dbcExtendedFlag && message.name == pseudoMessageName;
    });
    if (pseudo != messages.end())
        messages.erase(pseudo);
}
