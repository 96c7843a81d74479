#include "Model/CanFiles/DbcReader.h"

#include "Common/Files.h"
#include "Common/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>

namespace
{
constexpr const char* pseudoMessageName = "VECTOR__INDEPENDENT_SIG_MSG";
constexpr uint32_t maxStandardId = 0x7FF;
constexpr uint32_t maxExtendedId = 0x1FFFFFFF;
constexpr uint64_t dbcExtendedMarker = 0x80000000; // Bit 31 of a DBC identifier: an extended frame.
constexpr int dataBits = 64;
constexpr size_t signalsReserved = 16; // Most messages have fewer.

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

void skip(std::string_view& cursor, std::string_view delimiters = {})
{
    size_t i = 0;
    while (i < cursor.size() && (isSpace(cursor[i]) || delimiters.find(cursor[i]) != std::string_view::npos))
        ++i;
    cursor.remove_prefix(i);
}

// A run of decimal digits, saturated at the 64-bit limit; 0 for none.
uint64_t takeDigits(std::string_view& cursor, bool* found = nullptr)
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
std::string_view takeName(std::string_view& cursor)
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

// The text between double quotes at the cursor; a backslash keeps the quote after it.
std::string takeQuoted(std::string_view& cursor)
{
    std::string text;
    if (cursor.empty() || cursor[0] != '"')
        return text;
    size_t i = 1;
    for (; i < cursor.size() && cursor[i] != '"'; ++i)
    {
        if (cursor[i] == '\\' && i + 1 < cursor.size() && cursor[i + 1] == '"')
            ++i;
        text += cursor[i];
    }
    cursor.remove_prefix(std::min(cursor.size(), i + 1));
    return text;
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
// Most numbers in a DBC file are short decimals. With up to 15 digits and no exponent the digits and the power of ten
// are exact doubles, so one division gives the correctly rounded value without the general conversion.
bool exactDecimal(std::string_view text, double& value)
{
    static constexpr double powers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int maxDigits = 15;
    const bool negative = !text.empty() && text[0] == '-';
    int64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i)
    {
        if (text[i] == '.')
            point = true;
        else if (isDigit(text[i]) && ++count <= maxDigits)
        {
            digits = digits * 10 + (text[i] - '0');
            decimals += point ? 1 : 0;
        }
        else
            return false;
    }
    value = static_cast<double>(digits) / powers[decimals];
    if (negative)
        value = -value;
    return true;
}

// One character a byte, through a buffer that is kept: a DBC file has thousands of names.
template <class Character>
wxString decodeBytes(std::string_view bytes, Character character)
{
    static thread_local std::wstring buffer;
    buffer.resize(bytes.size());
    std::transform(bytes.begin(), bytes.end(), buffer.begin(),
                   [&](char c) { return character(static_cast<unsigned char>(c)); });
    return wxString{buffer.data(), buffer.size()};
}
} // namespace

void eDbcSignal::swap(eDbcSignal& other) noexcept
{
    std::swap(muxRole, other.muxRole);
    name.swap(other.name);
    unit.swap(other.unit);
    std::swap(isSigned, other.isSigned);
    std::swap(isMotorola, other.isMotorola);
    std::swap(startBit, other.startBit);
    std::swap(bitCount, other.bitCount);
    std::swap(factor, other.factor);
    std::swap(offset, other.offset);
    std::swap(minimum, other.minimum);
    std::swap(maximum, other.maximum);
    std::swap(muxValue, other.muxValue);
}

void eDbcMessage::swap(eDbcMessage& other) noexcept
{
    std::swap(id, other.id);
    std::swap(dlc, other.dlc);
    name.swap(other.name);
    signals.swap(other.signals);
}

double parseDbcNumber(std::string_view& cursor)
{
    size_t i = 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < cursor.size() && isDigit(cursor[i]))
            ++i;
        return i > from;
    };
    if (i < cursor.size() && (cursor[i] == '-' || cursor[i] == '+'))
        ++i;
    bool any = digits();
    if (i < cursor.size() && cursor[i] == '.')
    {
        ++i;
        any = digits() || any;
    }
    if (any && i < cursor.size() && (cursor[i] == 'e' || cursor[i] == 'E'))
    {
        size_t mark = i++;
        if (i < cursor.size() && (cursor[i] == '-' || cursor[i] == '+'))
            ++i;
        if (!digits())
            i = mark;
    }
    std::string_view text = cursor.substr(0, i);
    cursor.remove_prefix(i);
    if (!any)
        return 0;
    if (text[0] == '+')
        text.remove_prefix(1);
    double value = 0;
    if (exactDecimal(text, value))
        return value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && std::isfinite(value) ? value : 0;
}

wxString fromLatin1(std::string_view bytes)
{
    return decodeBytes(bytes, [](unsigned char byte) { return static_cast<wchar_t>(byte); });
}

wxString fromWindows1252(std::string_view bytes)
{
    // 0x80 to 0x9F; 0xFFFD where the code page has no character.
    static constexpr wchar_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
    };
    return decodeBytes(bytes, [](unsigned char byte) {
        return byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : static_cast<wchar_t>(byte);
    });
}

bool eDbcConverter::loadDbcFile(const wxString& path)
{
    const std::optional<eBytes> bytes = tryReadFile(path);
    if (!bytes)
    {
        failure = wxString::Format("Failed to open file '%s'", path);
        return false;
    }
    loadDbcText(*bytes);
    return true;
}

void eDbcConverter::loadDbcText(eByteSpan text)
{
    m_inLeftOutMessage = false;
    const char* next = reinterpret_cast<const char*>(text.data());
    const char* const end = next + text.size();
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
    }
    finishLoad();
}

void eDbcConverter::readMessageLine(std::string_view line)
{
    skip(line);
    const uint64_t dbcId = takeDigits(line);
    skip(line);
    const wxString name = fromWindows1252(takeName(line));
    skip(line, ":");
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
    signal.name = fromWindows1252(takeName(line));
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
        if (!line.empty() && line[0] == 'M') // Extended multiplexing: both at once, read as multiplexed.
            line.remove_prefix(1);
    }
    skip(line, ":");
    const uint64_t startBit = takeDigits(line);
    skip(line, "|");
    const uint64_t bitCount = takeDigits(line);
    skip(line, "@");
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
    skip(line, "(");
    signal.factor = parseDbcNumber(line);
    skip(line, ",");
    signal.offset = parseDbcNumber(line);
    skip(line, ")");
    skip(line, "[");
    signal.minimum = parseDbcNumber(line);
    skip(line, "|");
    signal.maximum = parseDbcNumber(line);
    skip(line, "]");
    signal.unit = fromLatin1(takeQuoted(line));

    if (m_inLeftOutMessage)
        return;
    if (messages.empty())
        return;
    eDbcMessage& message = messages.back();
    if (message.signals.empty())
        message.signals.reserve(signalsReserved);
    const int lsb = signal.isMotorola                                        ? motorolaLsb(startBit, bitCount)
                    : startBit < dataBits && bitCount <= dataBits - startBit ? static_cast<int>(startBit)
                                                                             : -1;
    if (bitCount == 0 || bitCount > dataBits || lsb < 0 || lsb + bitCount > dataBits)
    {
        leftOut.push_back(wxString::Format(
            "Signal '%s' of message '%s' was left out: %llu bits from bit %llu do not lie inside the 8 data bytes.",
            signal.name, message.name, static_cast<unsigned long long>(bitCount),
            static_cast<unsigned long long>(startBit)));
        return;
    }
    signal.startBit = static_cast<uint8_t>(lsb);
    signal.bitCount = static_cast<uint8_t>(bitCount);
    message.signals.push_back(std::move(signal));
}

void eDbcConverter::finishLoad()
{
    std::stable_sort(messages.begin(), messages.end(),
                     [](const eDbcMessage& a, const eDbcMessage& b) { return a.id < b.id; });
    const auto byName = [](const eDbcSignal& a, const eDbcSignal& b) {
        return naturalCompareNoCase(a.name, b.name) < 0;
    };
    // Sorting positions and then moving each signal once costs far less than moving signals about.
    std::vector<size_t> order;
    for (eDbcMessage& message : messages)
    {
        std::vector<eDbcSignal>& signals = message.signals;
        if (std::is_sorted(signals.begin(), signals.end(), byName))
            continue;
        order.resize(signals.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return byName(signals[a], signals[b]); });
        std::vector<eDbcSignal> sorted;
        sorted.reserve(signals.size());
        for (const size_t i : order)
            sorted.push_back(std::move(signals[i]));
        signals.swap(sorted);
    }
    const auto pseudo = std::find_if(messages.begin(), messages.end(), [](const eDbcMessage& message) {
        return message.id == dbcExtendedFlag && message.name == pseudoMessageName;
    });
    if (pseudo != messages.end())
        messages.erase(pseudo);
}
