#include "Model/CanFiles/DbcImport.h"

#include "Common/Text.h"
#include "Model/CanFiles/CanxLayout.h"
#include "Model/Elements/Adapter.h"
#include "Model/Elements/AdapterRegistry.h"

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

eDbcImport::eDbcImport(eDbcConverter dbc)
    : eDbcImport(std::move(dbc), [](const wxString& name) {
          return !theAdapterRegistry->checkChannelName(nullptr, eAdapter::noElement, name, -1, false);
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
    for (size_t m = 0; m < m_dbc.messages.size(); ++m)
    {
        const eDbcMessage& message = m_dbc.messages[m];
        for (size_t s = 0; s < message.signals.size(); ++s)
        {
            eDbcRow& row = m_rows.emplace_back();
            row.message = static_cast<int>(m);
            row.signal = static_cast<int>(s);
            row.messageName = message.name;
            row.signalName = message.signals[s].name;
            row.dbcUnit = message.signals[s].unit;
        }
    }
    assignNames();
}

const eDbcSignal& eDbcImport::signal(const eDbcRow& row) const
{
    return m_dbc.messages.at(static_cast<size_t>(row.message)).signals.at(static_cast<size_t>(row.signal));
}

bool eDbcImport::isNameFree(const wxString& name) const
{
    return !m_takenNames.contains(name.Lower()) && !m_isNameTaken(name);
}

wxString eDbcImport::makeUniqueChannelName(const wxString& name, bool only)
{
    const bool free = isNameFree(name);
    if (only && free)
        return name;
    auto [base, number] = splitNameSuffix(name, free ? 0 : 1);
    for (unsigned n = number + 1;; ++n)
    {
        const wxString suffix = wxString::Format("-%u", n);
        // Cut by UTF-8 bytes, as the name check counts them, at a character boundary.
        base = truncateToUtf8Length(base, maxChannelNameBytes - suffix.length());
        if (const wxString candidate = base + suffix; isNameFree(candidate))
            return candidate;
    }
}

void eDbcImport::assignNames()
{
    std::unordered_map<std::wstring, int> counts;
    std::vector<wxString> bases;
    bases.reserve(m_rows.size());
    for (const eDbcRow& row : m_rows)
    {
        bases.push_back(truncateToUtf8Length(row.signalName, maxChannelNameBytes));
        ++counts[bases.back().Lower().ToStdWstring()];
    }
    for (size_t r = 0; r < m_rows.size(); ++r)
    {
        const bool only = counts[bases[r].Lower().ToStdWstring()] == 1;
        m_rows[r].channelName = makeUniqueChannelName(bases[r], only);
        m_takenNames.insert(m_rows[r].channelName.Lower());
    }
}

void eDbcImport::translateUnits(eUnitMap& unitMap)
{
    for (eDbcRow& row : m_rows)
    {
        row.unit = {};
        row.unitResolved = unitMap.convertUnit(row.dbcUnit, row.unit);
        row.channelUnit = row.unitResolved ? row.unit.unitText : wxString{};
    }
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
        while (end < m_rows.size() && m_rows[end].message == m)
            ++end;
        const auto rows = std::span{m_rows}.subspan(first, end - first);
        first = end;
        if (!std::ranges::any_of(rows, &eDbcRow::checked))
            continue;

        const eDbcMessage& message = m_dbc.messages.at(static_cast<size_t>(m));
        if (!isValidCanId(message.id))
        {
            skipped.push_back(
                wxString::Format("Message '%s' was left out: its identifier is out of range.", message.name));
            continue;
        }
        eImportFrame frame;
        frame.name = message.name;
        frame.canId = message.id;
        frame.bus = bus;
        frame.compareWithAdded = true;

        const auto channelOf = [&](const eDbcRow& row) -> std::optional<eReceiveChannel> {
            const eDbcSignal& s = signal(row);
            const int bits = std::min<int>(s.bitCount, maxCanxBitCount);
            if (!isImportableField(s.startBit, bits))
            {
                skipped.push_back(wxString::Format("Signal '%s' of message '%s' was left out: it does not lie inside "
                                                   "the 8 data bytes.",
                                                   s.name, message.name));
                return std::nullopt;
            }
            const eUnitMapResult& unit = row.unit;
            const double scale = row.unitResolved ? unit.scale : 1;
            const double offset = row.unitResolved ? s.offset * unit.scale + unit.offset : s.offset;
            return importedChannel(row.channelName, bits, s.startBit, !s.isMotorola, s.isSigned,
                                   row.unitResolved ? unitIdOf(unit) : 0, s.factor * scale, offset);
        };

        const bool hasMultiplexed = std::ranges::any_of(
            rows, [&](const eDbcRow& row) { return row.checked && signal(row).muxRole == dbcMultiplexed; });
        std::map<uint16_t, size_t> indexes; // Index value to its place in frame.subFrames.
        // The multiplexor first: the unit selects the index by channel 0 of sub-frame 0.
        for (const eDbcRow& row : rows)
            if (signal(row).muxRole == dbcMultiplexor && (row.checked || hasMultiplexed))
                if (auto channel = channelOf(row))
                    frame.subFrames.front().channels.push_back(*channel);
        for (const eDbcRow& row : rows)
        {
            const eDbcSignal& s = signal(row);
            if (!row.checked || s.muxRole == dbcMultiplexor)
                continue;
            auto channel = channelOf(row);
            if (!channel)
                continue;
            if (s.muxRole != dbcMultiplexed)
            {
                frame.subFrames.front().channels.push_back(*channel);
                continue;
            }
            const auto value = static_cast<uint16_t>(s.muxValue);
            auto [at, added] = indexes.try_emplace(value, frame.subFrames.size());
            if (added)
                frame.subFrames.push_back({value, {}});
            frame.subFrames[at->second].channels.push_back(*channel);
        }
        result.push_back(std::move(frame));
    }
    return result;
}

eImportOutcome importDbcRows(const eDbcImport& import, uint8_t bus, std::unique_ptr<eCustomUndo> payload)
{
    std::vector<wxString> skipped;
    const std::vector<eImportFrame> frames = import.frames(bus, skipped);
    eImportOutcome outcome = importReceiveFrames(frames, "Load DBC File", std::move(payload));
    outcome.messages.insert(outcome.messages.begin(), skipped.begin(), skipped.end());
    return outcome;
}
