/*
 * Prepares every choice once, then filters and ranks the prepared texts each time apply is called.
 * The constructor fills three vectors in step, so one index finds a choice, its lower-case search
 * text and its split words. apply keeps the indexes whose search text matches, sorts them by the
 * tuple from rank, and copies the choices out in that order.
 */
#include "UI/Dialogs/ChannelFilter.h"

#include "Common/Text.h"
#include "Common/WordFilter.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"

#include <algorithm>
#include <tuple>

namespace
{
// The order of the values is the order of the list, as rank compares them as numbers and the least
// comes first.
enum eKind
{
    sensorsAndEngine,
    otherChannel,
    flagsAndStreams // The bits of a channel, and what the unit says of its links.
};

int kindOf(uint32_t reference, const wxString& name)
{
    // Tested first, so a bit of a "sensors/" channel counts as a flag and not as a sensor.
    if (channelRef::isBit(reference) || name.StartsWith("communication/"))
        return flagsAndStreams;
    if (name.StartsWith("sensors/") || name.StartsWith("engine/"))
        return sensorsAndEngine;
    return otherChannel;
}

// Runs of separators give no empty words: "a//b." split at " /." gives "a" and "b".
std::vector<wxString> wordsOf(const wxString& lowerCaseText, const wxString& separators)
{
    std::vector<wxString> words;
    wxString word;
    for (const wxUniChar c : lowerCaseText)
    {
        if (separators.Find(c) == wxNOT_FOUND)
            word += c;
        else if (!word.empty())
            words.push_back(std::exchange(word, {}));
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool startsAny(const std::vector<wxString>& words, const wxString& typed)
{
    return std::ranges::any_of(words, [&](const wxString& word) { return word.StartsWith(typed); });
}
}

eChannelFilter::eChannelFilter(unsigned firstId, unsigned lastId, bool offerConstants)
    : m_offerConstants(offerConstants)
{
    std::vector<eLabelledValue> channels;
    // The last id is included, hence the 1 added. The cap lets a caller pass 0xFFFF for all: with
    // 300 channels the bound is 300.
    theLogMap->listChannelChoices(channels, firstId, std::min<unsigned>(lastId + 1, theLogMap->channels.size()));
    for (const eLabelledValue& channel : channels)
    {
        const auto reference = static_cast<uint32_t>(channel.value);
        const wxString name = channelRefToName(reference);
        const wxString unit =
            channelRef::isBit(reference) ? wxString{} : theLogMap->getChannelDef(reference).getUnitName();
        m_choices.push_back({reference, channel.label, name, unit});
        m_searchTexts.push_back((channel.label + " " + name).Lower());
        m_words.push_back({wordsOf(channel.label.Lower(), " "), wordsOf(name.Lower(), " /."), kindOf(reference, name)});
    }
}

std::vector<eChannelChoice> eChannelFilter::apply(const wxString& text) const
{
    std::vector<eChannelChoice> found;
    // Stays ahead of the matches because it is added before them and takes no part in the sort.
    if (const uint32_t constant = parseConstantRef(trimmed(text)); m_offerConstants && constant != channelRef::none)
        found.push_back({constant, "Constant " + channelRefToName(constant), channelRefToName(constant)});

    const eWordFilter filter{text};
    std::vector<std::pair<eRank, size_t>> matches;
    for (size_t i = 0; i < m_choices.size(); ++i)
    {
        if (filter.matches(m_searchTexts[i]))
            matches.emplace_back(rank(filter, i), i);
    }
    // The labels' own order stands among equals.
    std::ranges::stable_sort(matches, {}, &std::pair<eRank, size_t>::first);
    for (const auto& [rank, i] : matches)
        found.push_back(m_choices[i]);
    return found;
}

eChannelFilter::eRank eChannelFilter::rank(const eWordFilter& filter, size_t choice) const
{
    const eWords& words = m_words[choice];
    // Stands when no alternative holds a typed word; such choices then differ by kind alone.
    eRank best{true, 0, words.kind, 0};
    // The starting value could beat a true rank, such as one with a word inside, so the first true
    // rank replaces it unconditionally.
    bool first = true;
    for (const std::vector<wxString>& alternative : filter.alternatives())
    {
        // An empty word begins every word and would make each label look fully typed.
        std::vector<wxString> typed;
        std::ranges::copy_if(alternative, std::back_inserter(typed),
                             [](const wxString& word) { return !word.empty(); });
        const wxString& searched = m_searchTexts[choice];
        if (typed.empty() ||
            !std::ranges::all_of(typed, [&](const wxString& word) { return searched.find(word) != wxString::npos; }))
            continue;
        const auto inside = std::ranges::count_if(
            typed, [&](const wxString& word) { return !startsAny(words.label, word) && !startsAny(words.name, word); });
        // The group, the label's first word, may go untyped.
        const auto others = std::ranges::count_if(
            words.label.begin() + std::min<size_t>(1, words.label.size()), words.label.end(),
            [&](const wxString& word) {
                return std::ranges::none_of(typed, [&](const wxString& each) { return word.StartsWith(each); });
            });
        // For the label "Engine Coolant Temp", "cool" leaves "temp" untyped: {true, 0, kind, 1}.
        // "cool temp" gives {false, 0, kind, 0} and sorts earlier.
        const eRank rank{others > 0, static_cast<int>(inside), words.kind, static_cast<int>(others)};
        if (std::exchange(first, false) || rank < best)
            best = rank;
    }
    return best;
}
