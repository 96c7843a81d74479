#include "Model/CanFrames/ReceiveFrameModel.h"

#include "Common/Text.h"
#include "Model/Channels/UnitRegistry.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"

#include <cmath>

namespace
{
constexpr size_t copyNameLimit = maxElementNameBytes;
constexpr int nameAttempts = 100000;

const eAdapter& frameKind()
{
    return theAdapterRegistry->receiveFrames();
}

wxString tooMany(const char* what)
{
    return wxString::Format("A received frame holds at most %i %s.", maxNestedCount, what);
}
}

eReceiveFrameModel::eReceiveFrameModel(eUberItems& items, int elementIndex, bool isNew, const wxString& name)
    : m_items{items}, m_elementIndex{elementIndex}, m_frames{items.at(0)}, m_subFrames{items.at(1)}, m_channels{
                                                                                                         items.at(2)}
{
    if (items[0].data().empty())
        items[0].initNew(nameKind::plain, 0, "object");
    if (isNew)
    {
        items[0].setName(nameKind::plain, 0, name);
        frameRecord()[receiveFrameField::groupId] = 0;
        frameRecord()[receiveFrameField::numSubFrames] = 1;
        while (m_subFrames.count() > 0)
            m_subFrames.removeRecord(m_subFrames.count() - 1);
        m_subFrames.appendRecord(eBytes(m_subFrames.recordSize(), 0));
    }
    makeCountsAgree();
    if (!isNew && elementIndex == eAdapter::noElement)
        renameCopiedChannels();
}

void eReceiveFrameModel::renameCopiedChannels()
{
    for (int k = 0; k < channelCount(); ++k)
    {
        eReceiveChannel channel = this->channel(k);
        if (channelNameProblem(channel.entry.name, k).empty())
            continue;
        if (const wxString name = copyName(channel.entry.name); !name.empty())
        {
            channel.entry.name = name;
            std::ignore = m_channels.replaceChannel(k, channel.record, channel.entry);
        }
    }
}

void eReceiveFrameModel::makeCountsAgree()
{
    // A damaged element is shown as far as its records go, never further.
    if (m_subFrames.count() == 0)
        m_subFrames.appendRecord(eBytes(m_subFrames.recordSize(), 0));
    while (m_subFrames.count() > maxNestedCount)
        m_subFrames.removeRecord(m_subFrames.count() - 1);
    frameRecord()[receiveFrameField::numSubFrames] = static_cast<uint8_t>(m_subFrames.count());

    int remaining = m_channels.count();
    for (int j = 0; j < m_subFrames.count(); ++j)
    {
        const int count = std::min(channelsIn(j), remaining);
        setChannelsIn(j, count);
        remaining -= count;
    }
    const int last = m_subFrames.count() - 1;
    const int extra = std::min(remaining, maxNestedCount - channelsIn(last));
    setChannelsIn(last, channelsIn(last) + extra);
    for (remaining -= extra; remaining > 0; --remaining)
        m_channels.removeChannel(m_channels.count() - 1);
}

uint32_t eReceiveFrameModel::canId() const
{
    return loadU32(&frameRecord()[receiveFrameField::canId]);
}

void eReceiveFrameModel::setCanId(uint32_t id)
{
    storeU32(&frameRecord()[receiveFrameField::canId], id);
}

double eReceiveFrameModel::timeoutSeconds() const
{
    return loadU16(&frameRecord()[receiveFrameField::timeout]) / 100.0;
}

void eReceiveFrameModel::setTimeoutSeconds(double seconds)
{
    const double hundredths = std::round(std::clamp(seconds * 100, 0.0, 65535.0));
    storeU16(&frameRecord()[receiveFrameField::timeout], static_cast<uint16_t>(hundredths));
}

bool eReceiveFrameModel::isCompound() const
{
    return frameRecord()[receiveFrameField::type] == 1;
}

void eReceiveFrameModel::setCompound(bool compound)
{
    frameRecord()[receiveFrameField::type] = compound ? 1 : 0;
}

int eReceiveFrameModel::bus() const
{
    return frameRecord()[receiveFrameField::bus] == 0 ? 0 : 1;
}

void eReceiveFrameModel::setBus(int bus)
{
    frameRecord()[receiveFrameField::bus] = bus == 0 ? 0 : 1;
}

uint32_t eReceiveFrameModel::captureParameter() const
{
    return canId() | static_cast<uint32_t>(bus()) << 31;
}

int eReceiveFrameModel::subFrameCount() const
{
    return m_subFrames.count();
}

int eReceiveFrameModel::channelsIn(int subFrame) const
{
    return m_subFrames.record(subFrame)[receiveSubFrameField::numChannels];
}

void eReceiveFrameModel::setChannelsIn(int subFrame, int count)
{
    m_subFrames.record(subFrame)[receiveSubFrameField::numChannels] = static_cast<uint8_t>(count);
}

int eReceiveFrameModel::firstChannelOf(int subFrame) const
{
    int first = 0;
    for (int j = 0; j < subFrame; ++j)
        first += channelsIn(j);
    return first;
}

int eReceiveFrameModel::subFrameOf(int channel) const
{
    for (int j = 0, end = 0; j < subFrameCount(); ++j)
    {
        end += channelsIn(j);
        if (channel < end)
            return j;
    }
    return subFrameCount() - 1;
}

uint16_t eReceiveFrameModel::indexValue(int subFrame) const
{
    return loadU16(&m_subFrames.record(subFrame)[receiveSubFrameField::index]);
}

void eReceiveFrameModel::setIndexValue(int subFrame, uint16_t value)
{
    storeU16(&m_subFrames.record(subFrame)[receiveSubFrameField::index], value);
}

eReceiveChannel eReceiveFrameModel::channel(int index) const
{
    eReceiveChannel channel;
    const eByteSpan record = m_channels.record(index);
    std::copy_n(record.begin(), std::min(record.size(), channel.record.size()), channel.record.begin());
    channel.entry = m_channels.entry(index);
    return channel;
}

std::optional<wxString> eReceiveFrameModel::addChannel(int subFrame, const eReceiveChannel& channel)
{
    subFrame = std::clamp(subFrame, 0, subFrameCount() - 1);
    if (channelsIn(subFrame) >= maxNestedCount)
        return tooMany("channels in an index");
    if (const wxString problem = channelNameProblem(channel.entry.name, -1); !problem.empty())
        return problem;
    eUberNameEntry entry = channel.entry;
    entry.pending = false;
    if (!m_channels.insertChannel(firstChannelOf(subFrame) + channelsIn(subFrame), channel.record, entry))
        return wxString{"The channel could not be added."};
    setChannelsIn(subFrame, channelsIn(subFrame) + 1);
    return std::nullopt;
}

std::optional<wxString> eReceiveFrameModel::duplicateChannel(int index, const eReceiveChannel& edited)
{
    const int subFrame = subFrameOf(index);
    if (channelsIn(subFrame) >= maxNestedCount)
        return tooMany("channels in an index");
    if (const wxString problem = channelNameProblem(edited.entry.name, -1); !problem.empty())
        return problem;
    // A copy is a new channel: nothing refers to it yet.
    eUberNameEntry entry = edited.entry;
    entry.pending = false;
    entry.loadedClass = nameKind::plain;
    entry.loadedSlot = 0;
    if (!m_channels.insertChannel(index + 1, edited.record, entry))
        return wxString{"The channel could not be added."};
    setChannelsIn(subFrame, channelsIn(subFrame) + 1);
    return std::nullopt;
}

std::optional<wxString> eReceiveFrameModel::replaceChannel(int index, const eReceiveChannel& edited)
{
    if (const wxString problem = channelNameProblem(edited.entry.name, index); !problem.empty())
        return problem;
    if (!m_channels.replaceChannel(index, edited.record, edited.entry))
        return wxString{"The channel could not be changed."};
    return std::nullopt;
}

void eReceiveFrameModel::deleteChannel(int index)
{
    if (index < 0 || index >= channelCount())
        return;
    const int subFrame = subFrameOf(index);
    m_channels.removeChannel(index);
    setChannelsIn(subFrame, channelsIn(subFrame) - 1);
}

bool eReceiveFrameModel::moveUp(int index)
{
    if (index <= 0 || index >= channelCount())
        return false;
    m_channels.moveChannel(index, index - 1);
    return true;
}

bool eReceiveFrameModel::moveDown(int index)
{
    if (index < 0 || index + 1 >= channelCount())
        return false;
    m_channels.moveChannel(index, index + 1);
    return true;
}

std::optional<wxString> eReceiveFrameModel::addIndex(uint16_t value)
{
    if (subFrameCount() >= maxNestedCount)
        return tooMany("indexes");
    eBytes record(m_subFrames.recordSize(), 0);
    storeU16(&record[receiveSubFrameField::index], value);
    m_subFrames.appendRecord(record);
    frameRecord()[receiveFrameField::numSubFrames] = static_cast<uint8_t>(subFrameCount());
    return std::nullopt;
}

bool eReceiveFrameModel::deleteIndex(int subFrame)
{
    if (subFrame <= 0 || subFrame >= subFrameCount() || channelsIn(subFrame) > 0)
        return false;
    m_subFrames.removeRecord(subFrame);
    frameRecord()[receiveFrameField::numSubFrames] = static_cast<uint8_t>(subFrameCount());
    return true;
}

bool eReceiveFrameModel::isNameTaken(const wxString& name, int exceptChannel) const
{
    for (int k = 0; k < channelCount(); ++k)
        if (k != exceptChannel && m_channels.entry(k).name.IsSameAs(name, false))
            return true;
    return false;
}

wxString eReceiveFrameModel::channelNameProblem(const wxString& name, int index) const
{
    // Any sub-index other than -1 asks about an item inside the element: its own channels in the image are skipped,
    // because the working copy replaces them; the copy is checked here.
    const wxString problem =
        theAdapterRegistry->findNameProblem(&frameKind(), m_elementIndex, name, std::max(index, 0));
    if (!problem.empty())
        return problem;
    if (isNameTaken(name, index))
        return wxString::Format("Channel name \"%s\" already used by another channel of this frame.", name);
    return {};
}

wxString eReceiveFrameModel::frameNameProblem(const wxString& name) const
{
    return theAdapterRegistry->findNameProblem(&frameKind(), m_elementIndex, name, -1);
}

wxString eReceiveFrameModel::newChannelName() const
{
    const int start = channelCount() + frameKind().count();
    for (int n = start + 1; n < start + nameAttempts; ++n)
    {
        const wxString name = wxString::Format("c_channel%i", n);
        if (channelNameProblem(name, -1).empty())
            return name;
    }
    return {};
}

wxString eReceiveFrameModel::copyName(const wxString& name) const
{
    size_t digitsAt = name.length();
    while (digitsAt > 0 && wxIsdigit(name[digitsAt - 1]))
        --digitsAt;
    const wxString base = name.Left(digitsAt);
    unsigned long number = 1;
    if (digitsAt < name.length() && !name.Mid(digitsAt).ToULong(&number))
        number = 1;
    for (int attempt = 1; attempt < nameAttempts; ++attempt)
    {
        const wxString suffix = wxString::Format("%lu", number + static_cast<unsigned long>(attempt));
        const wxString candidate = truncateToUtf8Length(base, copyNameLimit - suffix.length()) + suffix;
        if (channelNameProblem(candidate, -1).empty())
            return candidate;
    }
    return {};
}

void eReceiveFrameModel::storeName(const wxString& name)
{
    m_items[0].setName(nameKind::plain, 0, name);
}

eFrameRow eReceiveFrameModel::channelRow(int subFrame, int index) const
{
    const eReceiveChannel channel = this->channel(index);
    const eChannelRecord& record = channel.record;
    const eUnifiedChannel& unified = channel.entry.channel;
    const bool isFloat = record[receiveChannelField::isFloat] != 0;
    const int start = record[receiveChannelField::startBit];
    const int bitCount = record[receiveChannelField::bitCountMinus1] + 1;
    const bool littleEndian = record[receiveChannelField::isLittleEndian] != 0;
    const int width = record[receiveChannelField::valueWidth];
    const double scale = isFloat ? floatChannelScale : 1;

    eFrameRow row;
    row.value = frameRowValue(subFrame, index);
    row.texts = {
        channel.entry.name + (isCompound() && index == 0 ? " (MUX)" : ""),
        isFloat            ? "float"
        : unified.isSigned ? "signed"
                           : "unsigned",
        littleEndian ? "little" : "BIG",
        channelBytesText(start, bitCount, littleEndian),
        "",
        wxString::Format("%i", start),
        wxString::Format("%i", bitCount),
        wxString::Format("X%i", width == 0   ? 8
                                : width == 1 ? 16
                                : width == 2 ? 32
                                             : 99),
        wxString::Format("%.6f", unified.multiplier * scale),
        wxString::Format("%.6f", unified.offset * scale),
        theUnitRegistry->getUnitById(unified.unitId & 0x3FF).name,
    };
    return row;
}

std::vector<eFrameRow> eReceiveFrameModel::rows() const
{
    std::vector<eFrameRow> rows;
    const auto header = [&](int subFrame, const wxString& text) {
        eFrameRow row;
        row.value = frameRowValue(subFrame, headerRowChannel);
        row.isHeader = true;
        row.texts[0] = text;
        rows.push_back(row);
    };
    int channel = 0;
    for (int j = 0; j < subFrameCount(); ++j)
    {
        if (j == 0 && isCompound())
            header(0, " === Normal:");
        else if (j > 0)
            header(j, wxString::Format(" === Index 0x%04X:", indexValue(j)));
        for (int k = 0; k < channelsIn(j) && channel < channelCount(); ++k, ++channel)
            rows.push_back(channelRow(j, channel));
    }
    return rows;
}

uint32_t eReceiveFrameModel::rowAfterDelete(int subFrame, int index) const
{
    return frameRowValue(subFrame, std::clamp(index, 0, std::max(channelCount() - 1, 0)));
}
