#include "SmallDevice/Device.h"

#include "Common/Prompter.h"
#include "Common/SettingsStore.h"
#include "Common/Trace.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <algorithm>
#include <limits>

using namespace SmallDevice;

namespace
{
const char* const stateTexts[] = {
    "enumerated",
    "failed to read descriptor",
    "wrong descriptor",
    "got descriptor",
    "",
    "No firmware in the device - please Upgrade",
    "failed to read variables",
    "wrong variables",
    "okay",
};

constexpr size_t zeroedDescriptorHead = 120;

void storeField(uint8_t* at, uint32_t value, size_t width, bool littleEndian)
{
    for (size_t i = 0; i < width; ++i)
        at[littleEndian ? i : width - 1 - i] = static_cast<uint8_t>(value >> (8 * i));
}

template <class T>
int32_t saturate(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}
} // namespace

eTSDevice::eTSDevice() : m_rawDescriptor(maxDescriptorSize), m_variables(maxVariablesSize)
{
    std::fill_n(m_record.begin(), addressSize, 0xFF);
}

void eTSDevice::setState(eState state, const wxString& text)
{
    m_state = state;
    m_statusText = text.empty() ? wxString(stateTexts[state]) : text;
}

void eTSDevice::warn(const wxString& text) const
{
    debugTrace("%s\n", text);
    if (m_warn)
        m_warn(text);
}

void eTSDevice::setRecord(const eTSRecord& record)
{
    m_record = record;
    const uint8_t first = m_record[kindNameAt];
    if (first != 0 && first != 0xFF)
    {
        wxString name;
        for (size_t i = 0; i < kindNameSize && m_record[kindNameAt + i] != 0; ++i)
            name += wxUniChar(m_record[kindNameAt + i] & 0x7F);
        m_kindName = name;
    }
    else if (m_record[3] != 0)
        m_kindName = "unknown";
    else
    {
        const uint8_t typeCode = m_record[5];
        const auto kind = std::find_if(std::begin(deviceKinds), std::end(deviceKinds),
                                       [&](const eDeviceKind& k) { return k.namedBySerial && k.typeCode == typeCode; });
        if (kind == std::end(deviceKinds))
            m_kindName = "unknown";
        else
        {
            setKindName(kind->name);
            m_record[minimumFirmwareAt] = 0;
        }
    }
    eByteReader in{eByteSpan{&m_record[commentAt], commentSize}};
    m_comment = in.utf8(commentSize);
}

bool eTSDevice::readFromDevice(eTSTransport& transport, wxString& message, const eTSFileServer& server)
{
    setState(enumerated);
    setDefaultWebFolder(server);
    if (!fetchDescriptorAndVariables(transport, message))
        return false;
    if (m_rawDescriptor[flagsAt] & bootloaderFlag)
    {
        if (!checkDescriptor(message))
            return false;
        setState(noFirmware);
    }
    else
    {
        if (!checkDescriptor(message))
            return false;
        if (!readVariables(transport, message))
            return false;
    }

    if (m_descriptor && (m_descriptor->flags() & customWebAddressFlag))
    {
        const int length =
            transport.getBuffer(webAddressBuffer, m_customWeb, eTSTransport::webAddressTimeoutMs, message);
        // A failed or oversized read leaves the device without a custom address, never with a length outside it.
        if (length < 0 || length > static_cast<int>(maxWebAddressSize))
        {
            m_customWebLength = 0;
            return false;
        }
        m_customWebLength = static_cast<size_t>(length);
        applyCustomWebAddress();
    }
    return true;
}

bool eTSDevice::fetchDescriptorAndVariables(eTSTransport& transport, wxString& message)
{
    std::fill_n(m_rawDescriptor.begin(), zeroedDescriptorHead, 0);
    const int length = transport.getBuffer(descriptorBuffer, m_rawDescriptor, eTSTransport::getTimeoutMs, message);
    if (length < 0)
    {
        setState(descriptorReadFailed);
        m_descriptor.reset();
        return false;
    }
    m_descriptorLength = std::min<size_t>(length, maxDescriptorSize);
    if (m_rawDescriptor[magicAt] != descriptorMagic)
    {
        message = wrongMagicText(m_rawDescriptor[magicAt]);
        setState(wrongDescriptor);
        m_descriptor.reset();
        return false;
    }
    setState(gotDescriptor);
    return true;
}

bool eTSDevice::checkDescriptor(wxString& message)
{
    std::optional<eTSDescriptor> accepted;
    const eTSDescriptor::eResult result = eTSDescriptor::check(rawDescriptor(), accepted);
    if (result.verdict != eTSDescriptor::eVerdict::accepted)
    {
        m_descriptor.reset();
        if (result.verdict == eTSDescriptor::eVerdict::needsNewerClient)
            setState(newerClientRequired, result.message);
        else
            setState(wrongDescriptor);
        message = result.message;
        return false;
    }
    m_descriptor = std::move(accepted);
    setState(gotDescriptor);
    if (developerMode)
        showDeveloperNotes();
    return true;
}

void eTSDevice::showDeveloperNotes() const
{
    const std::vector<wxString> notes = m_descriptor->featuresAboveDeclaredVersion();
    if (notes.empty())
        return;
    wxString text =
        "Developer notification:\n\n" + wxString::Format("Device '%s' lies about required version %i.%i:", kindName(),
                                                         m_descriptor->requiredMajor(), m_descriptor->requiredMinor());
    for (const wxString& note : notes)
        text += "\n" + note;
    // A device is read on a thread of its own while the window waits: the note is shown on the GUI thread.
    if (!wxThread::IsMain() && wxAppConsole::GetInstance())
        wxAppConsole::GetInstance()->CallAfter([text] { showMessageBox(text, wxOK | wxICON_INFORMATION); });
    else
        showMessageBox(text, wxOK | wxICON_INFORMATION);
}

bool eTSDevice::setDescriptorBytes(eByteSpan descriptor, wxString& message)
{
    m_descriptorLength = std::min(descriptor.size(), maxDescriptorSize);
    std::copy_n(descriptor.begin(), m_descriptorLength, m_rawDescriptor.begin());
    return checkDescriptor(message);
}

void eTSDevice::setVariablesBytes(eByteSpan variables)
{
    std::fill(m_variables.begin(), m_variables.end(), 0);
    std::copy_n(variables.begin(), std::min(variables.size(), maxVariablesSize), m_variables.begin());
}

eByteSpan eTSDevice::variables() const
{
    return {m_variables.data(), m_descriptor ? m_descriptor->variablesSize() : 0};
}

bool eTSDevice::readVariables(eTSTransport& transport, wxString& message)
{
    const int length = transport.getBuffer(variablesBuffer, m_variables, eTSTransport::getTimeoutMs, message);
    if (length < 0)
    {
        setState(variablesReadFailed);
        return false;
    }
    if (!m_descriptor || static_cast<size_t>(length) != m_descriptor->variablesSize())
    {
        setState(wrongVariables);
        message = stateTexts[wrongVariables];
        return false;
    }
    const size_t end = std::min(roundUp(length, 8), maxVariablesSize);
    std::fill(m_variables.begin() + length, m_variables.begin() + end, 0);
    m_heldVariables.assign(m_variables.begin(), m_variables.begin() + length);
    setState(ready);
    return true;
}

bool eTSDevice::writeVariables(eTSTransport& transport, wxString& message)
{
    if (!transport.sendSetBuffer(writeVariablesBuffer, variables(), message))
        return false;
    const eByteSpan written = variables();
    m_heldVariables.assign(written.begin(), written.end());
    return true;
}

bool eTSDevice::restoreHeldVariables(eTSTransport* transport)
{
    const size_t size = variables().size();
    if (transport && size > 0)
    {
        // An unanswered write may still have been taken: what the device answers now is what it holds.
        eBytes read(roundUp(size, 8));
        wxString ignored;
        if (transport->getBuffer(variablesBuffer, read, eTSTransport::getTimeoutMs, ignored) == static_cast<int>(size))
            m_heldVariables.assign(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(size));
    }
    if (m_heldVariables.size() != size)
        return false;
    std::copy(m_heldVariables.begin(), m_heldVariables.end(), m_variables.begin());
    return true;
}

wxString eTSDevice::kindFileName() const
{
    return safeKindName(m_kindName);
}

wxString safeKindName(const wxString& kindName)
{
    wxString safe;
    for (wxUniChar c : kindName)
        safe += c < 0x20 || c == 0x7F || wxString("/\\|*?:<>\"").Find(c) != wxNOT_FOUND ? wxUniChar('_') : c;
    safe.Replace("..", "_");
    return safe.empty() ? wxString("unknown") : safe;
}

void eTSDevice::setComment(const wxString& text)
{
    m_comment = text;
    std::fill_n(&m_record[commentAt], commentSize, 0);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    std::copy_n(utf8.data(), std::min(utf8.length(), commentSize), &m_record[commentAt]);
}

void eTSDevice::setKindName(const wxString& text)
{
    m_kindName = text;
    std::fill_n(&m_record[kindNameAt], kindNameSize, 0);
    for (size_t i = 0; i < std::min(text.length(), kindNameSize); ++i)
        m_record[kindNameAt + i] = static_cast<uint8_t>(text[i].GetValue() & 0x7F);
}

wxString eTSDevice::versionText() const
{
    const int firmware = firmwareVersion();
    return firmware != 0 ? wxString::Format("FW %i.%i", firmware / 10, firmware % 10) : bootloaderText();
}

wxString eTSDevice::bootloaderText() const
{
    return wxString::Format("BL%i", bootloaderVersion());
}

wxString formatLongSerial(uint64_t value)
{
    if (value > 999999999999ULL)
        return {};
    const wxString digits = wxString::Format("%012llu", static_cast<unsigned long long>(value));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[11 - i].GetValue() - '0') * (i % 2 ? 3 : 1);
    if (sum % 10 != 3)
        return {};
    return digits.Left(3) + "-" + digits.Mid(3, 4) + "-" + digits.Mid(7);
}

wxString eTSDevice::serialText() const
{
    if (!m_live)
        return "FILE";
    const uint8_t form = m_record[3];
    const uint8_t* serial = &m_record[4];
    if (form == 0xFF && std::all_of(serial, serial + 4, [](uint8_t b) { return b == 0xFF; }))
        return "EMPTY";
    if (form == 0)
    {
        wxString digits;
        for (int i = 0; i < 8; ++i)
        {
            const int nibble = (serial[i / 2] >> (i % 2 ? 0 : 4)) & 0x0F;
            if (nibble > 9)
                return {};
            digits += wxUniChar('0' + nibble);
        }
        return digits.Left(4) + "-" + digits.Mid(4);
    }
    return formatLongSerial(uint64_t{form} << 32 | loadU32(serial));
}

wxString eTSDevice::revisionText() const
{
    const int c = m_record[1] & 0x3F;
    const int n = m_record[2] & 7;
    if (c == 0x3F && n == 7)
        return "N/A";
    wxString text;
    if (c < 26)
        text = wxUniChar('A' + c);
    else if (c < 52)
        text = wxString("X") + wxUniChar('A' + c - 26);
    else
        text = wxString("Y") + wxUniChar('A' + c - 52);
    if (n != 0)
        text << n;
    return text;
}

bool eTSDevice::canUpgrade() const
{
    if (!m_live || m_webFolder.empty() || !m_descriptor)
        return false;
    return m_descriptor->isBootloader() || (m_descriptor->flags() & upgradeSupportedFlag);
}

int32_t eTSDevice::getValue(const eTSVariableEntry& entry) const
{
    if (!m_descriptor)
        return 0;
    if (valueWidth(entry.plainType()) == 0)
    {
        warn(wxString::Format("Plain type %i not supported for variable %s.", entry.plainType(), entry.name));
        return 0;
    }
    return m_descriptor->readValue(entry, variables());
}

void eTSDevice::store(const eTSVariableEntry& entry, uint32_t value, size_t width)
{
    if (!m_descriptor || size_t{entry.offset} + width > m_descriptor->variablesSize())
        return;
    storeField(&m_variables[entry.offset], value, width, m_descriptor->isLittleEndian());
}

void eTSDevice::setRawValue(const eTSVariableEntry& entry, int32_t value)
{
    const size_t width = valueWidth(entry.plainType());
    if (width == 0)
    {
        warn(wxString::Format("Plain type %i not supported.", entry.plainType()));
        return;
    }
    store(entry, static_cast<uint32_t>(value), width);
}

void eTSDevice::setU8(const eTSVariableEntry& entry, int32_t value)
{
    store(entry, saturate<uint8_t>(value), 1);
}

void eTSDevice::setS8(const eTSVariableEntry& entry, int32_t value)
{
    store(entry, static_cast<uint32_t>(saturate<int8_t>(value)), 1);
}

void eTSDevice::setU16(const eTSVariableEntry& entry, int32_t value)
{
    store(entry, saturate<uint16_t>(value), 2);
}

void eTSDevice::setS16(const eTSVariableEntry& entry, int32_t value)
{
    store(entry, static_cast<uint32_t>(saturate<int16_t>(value)), 2);
}

void eTSDevice::setU32(const eTSVariableEntry& entry, uint32_t value)
{
    store(entry, value, 4);
}

void eTSDevice::setS32(const eTSVariableEntry& entry, int32_t value)
{
    store(entry, static_cast<uint32_t>(value), 4);
}

void eTSDevice::setFlag(const eTSVariableEntry& entry, uint8_t value)
{
    store(entry, value, 1);
}

void eTSDevice::resetToDefaults()
{
    if (!m_descriptor)
        return;
    for (const eTSVariableEntry& entry : m_descriptor->entries())
        if (entry.hasValue())
            setRawValue(entry, entry.defaultValue);
}

void eTSDevice::copyVariablesFrom(const eTSDevice& other)
{
    resetToDefaults();
    if (!m_descriptor || !other.m_descriptor)
        return;
    const std::vector<eTSVariableEntry>& theirs = other.m_descriptor->entries();
    const bool theyHaveSections =
        std::any_of(theirs.begin(), theirs.end(), [](const auto& e) { return e.isSection(); });

    // The range of their entries that names are looked up in. Without any section header there it is all of
    // them, so that a project of such a device gives back its values rather than the defaults.
    size_t begin = 0;
    size_t end = theyHaveSections
                     ? size_t(std::find_if(theirs.begin(), theirs.end(), [](const auto& e) { return e.isSection(); }) -
                              theirs.begin())
                     : theirs.size();
    for (const eTSVariableEntry& entry : m_descriptor->entries())
    {
        if (entry.isEmpty())
            continue;
        if (entry.isSection())
        {
            begin = end = 0;
            for (size_t i = 0; i < theirs.size(); ++i)
                if (theirs[i].isSection() && theirs[i].sameName(entry))
                {
                    begin = i + 1;
                    end = begin;
                    while (end < theirs.size() && !theirs[end].isSection())
                        ++end;
                    break;
                }
            continue;
        }
        const eTSVariableEntry* match = nullptr;
        for (size_t i = begin; i < end; ++i)
            if (!theirs[i].isEmpty() && theirs[i].sameName(entry))
                match = &theirs[i];
        if (match)
            setRawValue(entry, other.getValue(*match));
    }
}

eTSFileServer deviceFileServer()
{
    if (!theSettingsStore)
        return {defaultFileServerAddress, defaultFileServerLabel};
    return {theSettingsStore->read(fileServerAddressKey, defaultFileServerAddress),
            theSettingsStore->read(fileServerLabelKey, defaultFileServerLabel)};
}

void eTSDevice::setDefaultWebFolder(const eTSFileServer& server)
{
    wxString base = server.baseAddress;
    if (!base.EndsWith("/"))
        base += "/";
    m_webFolder = base + kindFileName() + "/";
    m_webLabel = server.label;
}

void eTSDevice::setCustomWebAddress(eByteSpan bytes)
{
    m_customWebLength = std::min(bytes.size(), maxWebAddressSize);
    std::copy_n(bytes.begin(), m_customWebLength, m_customWeb.begin());
}

void eTSDevice::applyCustomWebAddress()
{
    m_webFolder.clear();
    m_webLabel.clear();
    if (m_customWebLength == 0 || m_customWeb[0] == 0)
        return;
    eByteReader in{eByteSpan{m_customWeb.data(), m_customWebLength}};
    m_webFolder = in.utf8(m_customWebLength);
    if (!m_webFolder.EndsWith("/"))
        m_webFolder += "/";
    wxString host = m_webFolder;
    host.StartsWith("http://", &host);
    m_webLabel = host.BeforeFirst('/') + " server";
}
