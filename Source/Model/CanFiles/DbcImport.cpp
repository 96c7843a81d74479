/*
 * Turns the messages of a loaded DBC file into rows to choose from, and the checked rows into
 * received frames. The constructor makes the rows and names their channels at once; translateUnits
 * comes later, and until then each row counts as unresolved. frames walks the rows message by
 * message, buildFrame splits a message into sub-frames, and addSubFrameChannels fills them with
 * scaled channels. Rows point into the messages, names and translations that the import holds, so
 * none of these may move while the rows are in use.
 */
#include "Model/CanFiles/DbcImport.h"

#include "Common/Text.h"
#include "Model/CanFiles/CanxLayout.h"
#include "Model/Elements/Adapter.h"
#include "Model/Elements/AdapterRegistry.h"

#include <bit>
#include <cwctype>
#include <deque>
#include <map>
#include <unordered_map>

namespace
{
constexpr size_t maxChannelNameBytes = 30;

uint16_t unitIdOf(const eUnitMapResult& result)
{
    if (result.unit == noUnit || result.unit == unitNotFound)
        return 0;
    return theUnitRegistry->getUnitId(result.unit.quantity, result.unit.unit);
}
}

// The registry is asked while the constructor runs, as names are assigned there, so it must exist
// by then. A name that it refuses counts as taken.
eDbcImport::eDbcImport(eDbcConverter dbc)
    : eDbcImport(std::move(dbc), [](std::wstring_view name) {
          return !theAdapterRegistry->checkChannelName(nullptr, eAdapter::noElement, wxString{name.data(), name.size()},
                                                       -1, false);
      })
{
}

eDbcImport::eDbcImport(eDbcConverter dbc, eNameCheck isNameTaken)
    : m_dbc{std::move(dbc)}, m_isNameTaken{std::move(isNameTaken)}
{
    size_t total = 0;
    for (const eDbcMessage& message : m_dbc.messages)
        total += message.signals.size();
    m_rows.reserve(total);
    m_leftOut = m_dbc.leftOut;
    for (size_t m = 0; m < m_dbc.messages.size(); ++m)
    {
        const eDbcMessage& message = m_dbc.messages[m];
        for (size_t s = 0; s < message.signals.size(); ++s)
        {
            // The user is told of it with the file, and is not offered what cannot be imported.
            if (wxString why = whyNotReceivable(message.signals[s], message); !why.empty())
            {
                m_leftOut.push_back(std::move(why));
                continue;
            }
            if (const eDbcSignal& signal = message.signals[s]; signal.valueType == dbcFloat32)
                m_leftOut.push_back(
                    floatChannelLimitsText(wxString::Format("Signal '%s' of message '%s'", signal.name(), message.name),
                                           signal.factor, signal.offset));
            // Rows of one message stay next to each other, in the order of the messages: frames()
            // relies on this to find where a message ends.
            eDbcRow& row = m_rows.emplace_back();
            row.message = static_cast<int>(m);
            row.signal = static_cast<int>(s);
            row.dbcMessage = &message;
            row.dbcSignal = &message.signals[s];
        }
    }
    assignNames();
}

const eDbcSignal& eDbcImport::signal(const eDbcRow& row) const
{
    return *row.dbcSignal;
}

namespace
{
wchar_t foldCase(wchar_t c)
{
    if (c < 128)
        return c >= 'A' && c <= 'Z' ? static_cast<wchar_t>(c + ('a' - 'A')) : c;
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// The view borrows the string's characters: it must not outlive the string or a change to it.
std::wstring_view viewOf(const wxString& text)
{
    return {text.wc_str(), text.length()};
}
}

// Characters are folded before they are mixed in, so that names which eNoCaseEqual finds equal
// have the same hash. Both must keep using foldCase, or lookups would miss names that differ only
// in case.
size_t eDbcImport::eNoCaseHash::operator()(std::wstring_view text) const
{
    size_t hash = 14695981039346656037ull;
    for (const wchar_t c : text)
        hash = (hash ^ static_cast<size_t>(foldCase(c))) * 1099511628211ull;
    return hash;
}

bool eDbcImport::eNoCaseEqual::operator()(std::wstring_view a, std::wstring_view b) const
{
    // The sizes are compared first: std::equal reads as many characters of `b` as `a` has, and
    // would run past the end of a shorter `b`.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return foldCase(x) == foldCase(y); });
}

namespace
{
// The rows' base names, letter case ignored: how many rows share each, and whether a row named so far took it. A
// table of open addressing, as thousands of names are looked up several times each.
class eBaseNames
{
public:
    // The number of slots is a power of two, so that a mask can wrap the position, and is larger
    // than the number of names, so that probe always meets a free slot and ends. 100 names ask for
    // 150 slots and get 256. The names are held by reference and must outlive the table.
    explicit eBaseNames(const std::vector<std::wstring_view>& names)
        : m_names{names}, m_slots(std::bit_ceil(std::max<size_t>(16, names.size() + names.size() / 2)))
    {
    }

    // The table never grows, so the slot returned stays valid for count, take and isTaken. A later
    // row with the same base replaces the index stored, which changes nothing for the comparison.
    size_t add(uint32_t index)
    {
        const size_t slot = probe(m_names[index]);
        m_slots[slot].name = index + 1;
        ++m_slots[slot].count;
        return slot;
    }

    // Final only after each row has been added.
    int count(size_t slot) const { return m_slots[slot].count; }
    void take(size_t slot) { m_slots[slot].taken = true; }
    bool isTaken(std::wstring_view name) const
    {
        const eSlot& slot = m_slots[probe(name)];
        return slot.name != 0 && slot.taken;
    }
    bool isTaken(size_t slot) const { return m_slots[slot].taken; }

private:
    struct eSlot
    {
        uint32_t name = 0; // 1 + the name's index; 0 for a free slot.
        int count = 0;
        bool taken = false;
    };

    // The slot of the name, or the free one where it would go.
    size_t probe(std::wstring_view name) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t slot = eDbcImport::eNoCaseHash{}(name)&mask;; slot = (slot + 1) & mask)
            if (m_slots[slot].name == 0 || eDbcImport::eNoCaseEqual{}(m_names[m_slots[slot].name - 1], name))
                return slot;
    }

    const std::vector<std::wstring_view>& m_names;
    std::vector<eSlot> m_slots;
};

// Beyond so many numbers, every name of a base is refused for what it reads as ("-1" of an empty base, "1e-1" of
// "1e"), not for being taken: the row keeps its name, and the import names the problem.
constexpr unsigned mostNumbersTried = 10000;

// The name unchanged when `only` and free, else the base, "-" and the first free number: nothing when it may stay,
// or when no number makes it a name.
template <class IsFree>
std::optional<wxString> makeUniqueChannelName(const wxString& name, bool only, bool free, const IsFree& isFree)
{
    if (only && free)
        return std::nullopt;
    auto [base, number] = splitNameSuffix(name, free ? 0 : 1);
    // The limit is on the tries, not on the number reached: from number 20000, n runs from 20001
    // to 30000.
    for (unsigned n = number + 1; n - number <= mostNumbersTried; ++n)
    {
        // The suffix is ASCII, so its length is also its count of bytes: "-9" leaves 28 bytes for
        // the base, "-10" leaves 27.
        const wxString suffix = wxString::Format("-%u", n);
        // Cut by UTF-8 bytes, as the name check counts them, at a character boundary.
        base = truncateToUtf8Length(base, maxChannelNameBytes - suffix.length());
        if (wxString candidate = base + suffix; isFree(candidate))
            return candidate;
    }
    return std::nullopt;
}
}

// Counts the bases of all rows before it names any, since a row keeps its name only if no other
// row, earlier or later, has the same base. Rows that share a base are each given a number, the
// first one included. A row whose proposedName stays null uses the signal's own name.
void eDbcImport::assignNames()
{
    // The rows' base names, decoded into one buffer that is never moved: long names cut to what a channel takes,
    // the others the signals' own.
    size_t bytes = 0;
    // Decoding gives one character a byte, so this sum is room enough. Without it the buffer could
    // be reallocated, and the views in `bases` would dangle.
    for (const eDbcRow& row : m_rows)
        bytes += row.dbcSignal->nameBytes.size();
    std::wstring decoded;
    decoded.reserve(bytes); // A cut name is never longer than the signal's.
    std::vector<std::wstring_view> bases;
    std::vector<bool> wasCut(m_rows.size());
    bases.reserve(m_rows.size());
    for (size_t r = 0; r < m_rows.size(); ++r)
    {
        const size_t from = decoded.size();
        // The limit is compared with the length in UTF-8, not in characters: 16 letters of two
        // bytes each make 32 bytes, and are cut to 15 letters.
        if (appendWindows1252(m_rows[r].dbcSignal->nameBytes, decoded) > maxChannelNameBytes)
        {
            const wxString cut =
                truncateToUtf8Length(wxString{decoded.data() + from, decoded.size() - from}, maxChannelNameBytes);
            decoded.resize(from);
            decoded.append(cut.wc_str(), cut.length());
            wasCut[r] = true;
        }
        // This name is the last in the buffer, so the rest from `from` on is exactly the name.
        bases.push_back(std::wstring_view{decoded}.substr(from));
    }
    std::vector<size_t> slots;
    slots.reserve(m_rows.size());
    eBaseNames names{bases};
    for (uint32_t r = 0; r < bases.size(); ++r)
        slots.push_back(names.add(r));

    // Numbered names, which no row has as its base.
    std::unordered_set<std::wstring, eNoCaseHash, eNoCaseEqual> numbered;
    // The name check comes last, so it is called only for names that the tables let through.
    // Testing for an empty set first spares the copy into a std::wstring that its lookup needs.
    const auto isFree = [&](const wxString& candidate) {
        const std::wstring_view view = viewOf(candidate);
        return !names.isTaken(view) && (numbered.empty() || !numbered.contains(std::wstring{view})) &&
               !m_isNameTaken(view);
    };
    for (size_t r = 0; r < m_rows.size(); ++r)
    {
        eDbcRow& row = m_rows[r];
        // An earlier row may have been given a numbered name that is this row's base, so
        // `numbered` is searched here too.
        const bool free = !names.isTaken(slots[r]) &&
                          (numbered.empty() || !numbered.contains(std::wstring{bases[r]})) && !m_isNameTaken(bases[r]);
        const bool only = names.count(slots[r]) == 1;
        if (only && free)
        {
            // A cut name is no longer the signal's, so the row must carry it although it needed no
            // number.
            if (wasCut[r])
                row.proposedName = &m_proposedNames.emplace_back(bases[r].data(), bases[r].size());
            names.take(slots[r]);
        }
        else if (auto name = makeUniqueChannelName(wxString{bases[r].data(), bases[r].size()}, only, free, isFree))
        {
            // A deque does not move its elements when it grows at the end, so pointers to earlier
            // names stay valid.
            row.proposedName = &m_proposedNames.emplace_back(std::move(*name));
            numbered.insert(std::wstring{viewOf(*row.proposedName)});
        }
    }
}

// May be called again with another map: the old translations are destroyed first, and the loop
// then gives each row a new pointer.
void eDbcImport::translateUnits(eUnitMap& unitMap)
{
    // A car's file repeats a few units thousands of times: each is looked up once.
    m_translations.clear();
    std::unordered_map<std::string_view, const eDbcUnitTranslation*> known;
    for (eDbcRow& row : m_rows)
    {
        // A new unit enters with a null pointer, which is filled in below before any row reads it.
        auto [at, added] = known.try_emplace(row.dbcSignal->unitBytes);
        if (added)
        {
            eDbcUnitTranslation& translation = m_translations.emplace_back();
            translation.resolved = unitMap.convertUnit(row.dbcUnit(), translation.unit);
            if (translation.resolved)
                translation.channelUnit = translation.unit.unitText;
            at->second = &translation;
        }
        row.translation = at->second;
    }
}

const eUnitMapResult& eDbcRow::unit() const
{
    // A reference is returned, so the empty result must outlive the call.
    static const eUnitMapResult none;
    return translation ? translation->unit : none;
}

const wxString& eDbcRow::channelUnit() const
{
    static const wxString none;
    return translation ? translation->channelUnit : none;
}

bool eDbcImport::hasSelection() const
{
    return std::ranges::any_of(m_rows, &eDbcRow::checked);
}

std::vector<eImportFrame> eDbcImport::frames(uint8_t bus, std::vector<wxString>& skipped) const
{
    std::vector<eImportFrame> result;
    for (size_t first = 0; first < m_rows.size();)
    {
        const int m = m_rows[first].message;
        size_t end = first;
        // Finds the run of rows with the same message. Rows put into another order could split a
        // message into several frames.
        while (end < m_rows.size() && m_rows[end].message == m)
            ++end;
        const auto rows = std::span{m_rows}.subspan(first, end - first);
        first = end;
        // A message without a checked row gives neither a frame nor a sentence in `skipped`.
        if (!std::ranges::any_of(rows, &eDbcRow::checked))
            continue;
        if (auto frame = buildFrame(m_dbc.messages.at(static_cast<size_t>(m)), rows, bus, skipped))
            result.push_back(std::move(*frame));
    }
    return result;
}

std::optional<eImportFrame> eDbcImport::buildFrame(const eDbcMessage& message, std::span<const eDbcRow> rows,
                                                   uint8_t bus, std::vector<wxString>& skipped) const
{
    if (!isValidCanId(message.id))
    {
        skipped.push_back(wxString::Format("Message '%s' was left out: its identifier is out of range.", message.name));
        return std::nullopt;
    }
    eImportFrame frame;
    frame.name = message.name;
    frame.canId = message.id;
    frame.bus = bus;
    frame.compareWithAdded = true;

    // The values of the indexes, in the order of their first checked signal.
    std::vector<uint16_t> indexes;
    // Checked signals with the values 3, 1 and 3 give the indexes 3 and 1.
    for (const eDbcRow& row : rows)
        if (const eDbcSignal& s = signal(row); row.checked && s.muxRole == dbcMultiplexed)
            if (const auto value = static_cast<uint16_t>(s.muxValue);
                std::ranges::find(indexes, value) == indexes.end())
                indexes.push_back(value);
    // The unit selects the index by channel 0 of sub-frame 0: the multiplexor, which goes first.
    frame.firstChannelSelects =
        addSubFrameChannels(frame.subFrames.front(), false, 0, !indexes.empty(), message, rows, skipped) &&
        !indexes.empty();
    for (const uint16_t value : indexes)
    {
        eImportSubFrame& sub = frame.subFrames.emplace_back(eImportSubFrame{value, {}});
        addSubFrameChannels(sub, true, value, true, message, rows, skipped);
    }
    return frame;
}

// A signal that cannot be taken adds its reason to `skipped` and does not stop the others. The
// order in sub-frame 0 matters, as its first channel selects the index.
bool eDbcImport::addSubFrameChannels(eImportSubFrame& sub, bool isIndex, uint16_t indexValue, bool multiplexed,
                                     const eDbcMessage& message, std::span<const eDbcRow> rows,
                                     std::vector<wxString>& skipped) const
{
    const auto add = [&](const eDbcRow& row) {
        const eDbcSignal& s = signal(row);
        if (const wxString why = whyNotReceivable(s, message); !why.empty())
        {
            skipped.push_back(why);
            return false;
        }
        const int bits = s.bitCount;
        if (!isImportableField(s.startBit, bits))
        {
            skipped.push_back(wxString::Format("Signal '%s' of message '%s' was left out: it does not lie inside "
                                               "the 8 data bytes.",
                                               s.name(), message.name));
            return false;
        }
        const eUnitMapResult& unit = row.unit();
        const bool resolved = row.unitResolved();
        // The rule applies to the finished value, so its scale multiplies the signal's offset as
        // well. Factor 0.5 and offset -40 with scale 1.8 and rule offset 32 give factor 0.9 and
        // offset -40: raw 100 is 10 before the rule and 50 after it. An unresolved unit leaves
        // both numbers as they are and passes 0 as the unit's id.
        const double scale = resolved ? unit.scale : 1;
        const double offset = resolved ? s.offset * unit.scale + unit.offset : s.offset;
        sub.channels.push_back(importedChannel(row.channelName(), bits, s.startBit, !s.isMotorola, s.isSigned,
                                               resolved ? unitIdOf(unit) : 0, s.factor * scale, offset,
                                               s.valueType == dbcFloat32));
        return true;
    };
    if (isIndex)
    {
        for (const eDbcRow& row : rows)
            if (const eDbcSignal& s = signal(row);
                row.checked && s.muxRole == dbcMultiplexed && static_cast<uint16_t>(s.muxValue) == indexValue)
                add(row);
        return false;
    }
    // Sub-frame 0: the multiplexor first, also unchecked when one of its pages is checked; then the plain signals.
    bool selectorFirst = false;
    // Once a multiplexor is in, the channels are no longer empty, so no later row can change
    // selectorFirst. One that is refused leaves the place to the next.
    for (const eDbcRow& row : rows)
        if (signal(row).muxRole == dbcMultiplexor && (row.checked || multiplexed) && sub.channels.empty())
            selectorFirst = add(row);
    for (const eDbcRow& row : rows)
        if (row.checked && signal(row).muxRole == dbcPlainSignal)
            add(row);
    return selectorFirst;
}

eImportOutcome importDbcRows(const eDbcImport& import, uint8_t bus, std::unique_ptr<eCustomUndo> payload)
{
    return applyDbcMerge(mergeDbcRows(import, bus), std::move(payload));
}

eDbcMerge mergeDbcRows(const eDbcImport& import, uint8_t bus)
{
    eDbcMerge merge;
    // frames() fills merge.skipped while it builds, so the reasons travel with the merged frames
    // to applyDbcMerge.
    merge.merged = mergeReceiveFrames(import.frames(bus, merge.skipped));
    return merge;
}

eImportOutcome applyDbcMerge(eDbcMerge merge, std::unique_ptr<eCustomUndo> payload)
{
    eImportOutcome outcome = applyMergedFrames(std::move(merge.merged), "Load DBC File", std::move(payload));
    // What was left out is told before the messages of the import itself.
    if (!merge.skipped.empty())
        outcome.messages.insert(outcome.messages.begin(), leftOutText(merge.skipped));
    return outcome;
}
