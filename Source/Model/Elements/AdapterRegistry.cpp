/*
 * Owns one adapter for each element kind and answers questions that span the kinds. Project files
 * and channel refreshes walk the adapters in the order in which they were built. Name checks meet
 * in findNameProblem, which compares a name with the elements first and then, if it names a
 * channel, with the channels; makeUniqueName repeats that check until a candidate passes.
 * eFreeNames copies the names into sets, so that many candidates can be tested without walking the
 * image each time. Dialogs are stored by structure name, under which eAdapter finds them.
 */
#include "Model/Elements/AdapterRegistry.h"

#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Elements/DisabledAdapters.h"
#include "Model/Elements/EnumerationAdapter.h"
#include "Model/Elements/GroupAdapter.h"
#include "Model/Elements/ProgramAdapter.h"
#include "Model/Image/MemoryMap.h"

#include <algorithm>
#include <charconv>

namespace
{
bool readsAsConstant(const wxString& name)
{
    return (!name.empty() && name[0] == '-') || isNumberText(name);
}

bool readsAsConstant(std::string_view name)
{
    // Must give the same answer as the wxString overload: eFreeNames::isFree uses this one and
    // findNameProblem the other.
    return name.starts_with('-') || isNumberText(name);
}

// A project names the channel that a setting uses, and the name is looked up without regard to case.
std::optional<wxString> findChannelOfLikeName(const wxString& name, const std::vector<uint16_t>& ownChannels)
{
    for (const eUberNameEntry& entry : theUberBuffer->unifiedNames())
    {
        // Channels of the element being checked are passed over, so it may keep its name or change
        // only the case of its letters.
        if (entry.name.IsSameAs(name, false) &&
            std::ranges::count(ownChannels, theUberBuffer->getUnifiedChannelId(entry)) == 0)
            return entry.name;
    }
    const uint32_t found = findChannelIdByName(name, 0, maxChannels, true, false);
    // A hit that is the unified channel of this name is no clash here, because the loop above has
    // already judged it, including whether it is the element's own.
    if (found == channelRef::none || found == theUberBuffer->findUnifiedChannel(name))
        return std::nullopt;
    return theLogMap->getChannelDef(channelRef::id(found)).fullId;
}
}

eAdapterRegistry::eAdapterRegistry() = default;
eAdapterRegistry::~eAdapterRegistry() = default;

void eAdapterRegistry::build()
{
    // Destroys the former adapters, so references and pointers to them end here. The order below
    // must follow the elementKind constants, since the accessors cast the kind at such an index
    // without a check.
    m_kinds.clear();
    m_kinds.push_back(std::make_unique<eCanbusReceiveFrameAdapter>());
    m_kinds.push_back(std::make_unique<eCanbusKeyboardAdapter>());
    m_kinds.push_back(std::make_unique<eEnumerationAdapter>());
    m_kinds.push_back(std::make_unique<eTimerAdapter>());
    m_kinds.push_back(std::make_unique<eProgramAdapter>());
    m_kinds.push_back(std::make_unique<eCanbusTransmitAdapter>());
    m_kinds.push_back(std::make_unique<eGroupAdapter>());
}

bool eAdapterRegistry::endsGroup(int kindIndex)
{
    // Receive frames run on into keyboards, and timers into the program, the kinds that build()
    // places next. The seven kinds thus form five groups.
    return kindIndex != elementKind::receiveFrame && kindIndex != elementKind::timer;
}

eCanbusReceiveFrameAdapter& eAdapterRegistry::receiveFrames() const
{
    return static_cast<eCanbusReceiveFrameAdapter&>(kind(elementKind::receiveFrame));
}

eProgramAdapter& eAdapterRegistry::program() const
{
    return static_cast<eProgramAdapter&>(kind(elementKind::program));
}

eCanbusTransmitAdapter& eAdapterRegistry::transmitFrames() const
{
    return static_cast<eCanbusTransmitAdapter&>(kind(elementKind::transmitFrame));
}

eGroupAdapter& eAdapterRegistry::groups() const
{
    return static_cast<eGroupAdapter&>(kind(elementKind::group));
}

void eAdapterRegistry::writeXml(wxXmlNode* scope) const
{
    for (const auto& adapter : m_kinds)
    {
        if (adapter->isEnabled())
            adapter->writeXml(scope);
    }
}

void eAdapterRegistry::readXml(const wxXmlNode* scope, eProjectConversion& conversion)
{
    for (const auto& adapter : m_kinds)
    {
        if (adapter->isEnabled())
            adapter->readXml(scope, conversion);
    }
    // Runs once, after the elements of all enabled kinds are in the image.
    theUberBuffer->postOpenProject();
}

void eAdapterRegistry::updateChannels()
{
    for (const auto& adapter : m_kinds)
    {
        for (int index = 0; index < adapter->count(); ++index)
            adapter->updateChannels(index);
    }
}

bool eAdapterRegistry::checkKeyboardFirmware(int firmwareVersion) const
{
    const auto& keyboards = static_cast<const eCanbusKeyboardAdapter&>(kind(elementKind::keyboard));
    // The count guards the read of element 0. Without a keyboard any firmware version passes.
    const wxString problem =
        keyboards.count() > 0 ? keyboardFirmwareProblem(keyboards.keyboardType(0), firmwareVersion) : "";
    if (!problem.empty())
        showMessageBox(problem, wxOK | wxICON_EXCLAMATION);
    return problem.empty();
}

wxString eAdapterRegistry::findOtherUser(const eAdapter* adapter, int index, const wxString& name) const
{
    for (const auto& other : m_kinds)
    {
        for (int element = 0; element < other->count(); ++element)
        {
            // Exempts a single element, and only when kind and index both match; a null adapter
            // exempts none. The comparison respects case, unlike the one for channels. The message
            // counts from 1, so element 0 appears as #1.
            if ((other.get() != adapter || element != index) && other->name(element) == name)
                return wxString::Format("Channel name \"%s\" already used by %s #%i.", name,
                                        other->elementLabel(element), element + 1);
        }
    }
    return {};
}

wxString eAdapterRegistry::findNameProblem(const eAdapter* adapter, int index, const wxString& name, int subIndex) const
{
    if (name.empty())
        return "Please specify channel name.";
    if (utf8Length(name) > maxElementNameBytes)
        return wxString::Format(
            "Channel name too long.\n\nIt has %i characters after encoding, but %i characters is allowed.",
            static_cast<int>(utf8Length(name)), static_cast<int>(maxElementNameBytes));
    // A subIndex other than -1 stands for a nested item. Its element is then not exempt, so the
    // item cannot take the name of the element that holds it.
    if (const wxString used = findOtherUser(adapter, subIndex == -1 ? index : eAdapter::noElement, name); !used.empty())
        return used;

    const bool namesChannel = !adapter || adapter->namesChannel() || subIndex != -1;
    // Names that are not channel names need only differ from those of other elements; the checks
    // below concern channels.
    if (!namesChannel)
        return {};
    if (readsAsConstant(name))
        return wxString::Format("Channel name \"%s\" would be read as a constant.", name);
    // Without this test an index of -1 would be clamped to 0 by loadItems, and the channels of the
    // first element would wrongly count as the element's own.
    const bool exists = adapter && index >= 0 && index < adapter->count();
    if (const auto other = findChannelOfLikeName(name, exists ? adapter->channelsOf(index) : std::vector<uint16_t>{}))
        return wxString::Format("Channel name \"%s\" already used by the channel \"%s\".", name, *other);
    return {};
}

bool eAdapterRegistry::checkChannelName(const eAdapter* adapter, int index, const wxString& name, int subIndex,
                                        bool showMessages) const
{
    const wxString problem = findNameProblem(adapter, index, name, subIndex);
    if (showMessages && !problem.empty())
        showMessageBox(problem);
    return problem.empty();
}

bool eAdapterRegistry::isNameUsed(const wxString& name) const
{
    // No element and no channel is exempt here. Length and constant-like names are not tested;
    // that is left to the caller.
    return !findOtherUser(nullptr, eAdapter::noElement, name).empty() || findChannelOfLikeName(name, {});
}

wxString eAdapterRegistry::makeUniqueName(const wxString& name) const
{
    const auto isAccepted = [&](const wxString& text) { return checkChannelName(nullptr, -1, text, -1, false); };
    if (isAccepted(name))
        return name;

    // A taken "Fan" gives "Fan-2", and "Fan-07" gives "Fan-8". In "Fan-7" the single digit does
    // not count as a suffix, so the result is "Fan-7-2".
    auto [base, number] = splitNameSuffix(name, 1);
    // No number could rescue a name that starts like a negative constant.
    if (base.empty() || base.StartsWith("-"))
        base.Prepend("_");
    while (true)
    {
        const wxString suffix = wxString::Format("-%u", ++number);
        // Shortens the base and never the suffix. Otherwise long names would yield the same
        // candidate in each round and the loop would not end. The suffix is ASCII, so its length
        // equals its bytes.
        const wxString candidate = truncateToUtf8Length(base, maxElementNameBytes - suffix.length()) + suffix;
        if (isAccepted(candidate))
            return candidate;
    }
}

eFreeNames::eFreeNames()
{
    // Element names are stored as spelled and unified names in lower case, to match the exact
    // comparison in findOtherUser and the caseless one in findChannelOfLikeName. The sets copy the
    // names of this moment, so later changes to the image do not reach them by themselves.
    std::string text;
    for (int kind = 0; kind < theAdapterRegistry->kindCount(); ++kind)
    {
        const eAdapter& adapter = theAdapterRegistry->kind(kind);
        for (int element = 0; element < adapter.count(); ++element)
        {
            toUtf8(adapter.name(element), text);
            m_elementNames.insert(text);
        }
    }
    for (const eUberNameEntry& entry : theUberBuffer->unifiedNames())
    {
        toUtf8(entry.name.Lower(), text);
        m_unifiedNames.insert(text);
    }
}

// lowerName must be the lower case of name; this is not checked, and a mismatch would miss
// channels that differ in case.
bool eFreeNames::isFree(const wxString& name, const wxString& lowerName) const
{
    std::string text, lowerText;
    toUtf8(name, text);
    toUtf8(lowerName, lowerText);
    return isFree(eHashedText{text}, eHashedText{lowerText});
}

bool eFreeNames::isFree(const eHashedText& name, const eHashedText& lowerName) const
{
    // A name with a dot may name a bit of a channel: that takes the whole search.
    if (name.text.find('.') != std::string_view::npos)
        return theAdapterRegistry->checkChannelName(nullptr, eAdapter::noElement,
                                                    wxString::FromUTF8(name.text.data(), name.text.size()), -1, false);
    // The same conditions as in findNameProblem with no element exempt, but without composing a
    // message.
    if (name.text.empty() || name.text.size() > maxElementNameBytes || m_elementNames.contains(name) ||
        readsAsConstant(name.text) || m_unifiedNames.contains(lowerName))
        return false;
    const std::vector<eChannelDef>& channels = theLogMap->channels;
    return std::ranges::none_of(theLogMap->findChannelsOfLowerName(lowerName), [&](uint16_t id) {
        // A channel blocks the name only if its id is below maxChannels and it has no link. The
        // size test must precede the indexing.
        return id < maxChannels && id < channels.size() && channels[id].link == noLink;
    });
}

eNameSuffix splitNameSuffix(const wxString& name, unsigned defaultNumber)
{
    const wxString digits = name.AfterLast('-');
    unsigned number = 0;
    // The test for a dash is needed because AfterLast returns the whole text when there is none,
    // so "123" would pass as a suffix. A number too large for unsigned leaves the name unsplit.
    if (!name.Contains("-") || digits.length() < 2 || digits.find_first_not_of("0123456789") != wxString::npos ||
        !digits.ToUInt(&number))
        return {name, defaultNumber};
    return {name.BeforeLast('-'), number};
}

eNameSuffixBytes splitUtf8NameSuffix(std::string_view name, unsigned defaultNumber)
{
    const size_t dash = name.rfind('-');
    const std::string_view digits = dash == std::string_view::npos ? std::string_view{} : name.substr(dash + 1);
    unsigned number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Has to split exactly like splitNameSuffix: "Fan-07" gives "Fan" and 7, while "Fan-7" stays
    // whole with the default number.
    if (digits.size() < 2 || digits.find_first_not_of("0123456789") != std::string_view::npos || error != std::errc{} ||
        end != digits.data() + digits.size())
        return {name, defaultNumber};
    return {name.substr(0, dash), number};
}

void eAdapterRegistry::registerEditor(const wxString& structName, eElementEditor editor)
{
    // The key must equal the structName of a kind's first array, which eAdapter looks up.
    // Registering a name again replaces its editor.
    m_editors[structName] = std::move(editor);
}

const eElementEditor* eAdapterRegistry::findEditor(const wxString& structName) const
{
    const auto found = m_editors.find(structName);
    return found == m_editors.end() ? nullptr : &found->second;
}

void eAdapterRegistry::loadUserEnumerationCount()
{
    const eMapVariable* enumerations = theMemoryMap->findVar("elements", "enumerations0");
    // A map without this variable counts as having no user enumerations. The value is a copy cut
    // to one byte, so it must stay below 256 and be loaded again when the memory map changes.
    m_userEnumerationCount = enumerations ? static_cast<uint8_t>(enumerations->count) : 0;
}
