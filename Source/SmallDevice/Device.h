// One small device: found on the bus, or mounted from a project file. It holds the device's record (address,
// version bytes, identity), its checked descriptor and its variables block, its place in the read sequence, and
// the web folder of its firmware and manual.
#pragma once

#include "SmallDevice/Descriptor.h"
#include "SmallDevice/Transport.h"

#include <functional>
#include <optional>

struct eTSStreamHtmlLayout;

// Where the maker's device file server is; one web folder a device kind below the base.
struct eTSFileServer
{
    wxString baseAddress;
    wxString label;
};

// The settings that name the server, and what they hold until the user sets them.
inline constexpr const char* fileServerAddressKey = "deviceServerAddress";
inline constexpr const char* fileServerLabelKey = "deviceServerLabel";
inline constexpr const char* defaultFileServerAddress = "https://devices.halvorn.example/";
inline constexpr const char* defaultFileServerLabel = "Halvorn device server";

// The server as the settings name it; the defaults without a settings store.
eTSFileServer deviceFileServer();

// A kind name made safe for a file or folder name, an extension or a file filter.
wxString safeKindName(const wxString& kindName);

// A 12-digit serial as 3-4-5 digits, or empty when it is too long or its weighted digit sum modulo 10 is not 3.
wxString formatLongSerial(uint64_t value);

class eTSDevice
{
public:
    enum eState
    {
        enumerated,
        descriptorReadFailed,
        wrongDescriptor,
        gotDescriptor,
        newerClientRequired,
        noFirmware,
        variablesReadFailed,
        wrongVariables,
        ready,
    };

    // Warnings on unsupported value types; they never stop an operation.
    using eWarningSink = std::function<void(const wxString&)>;

    eTSDevice();

    void setRecord(const eTSRecord& record);
    const eTSRecord& record() const { return m_record; }
    eTSRecord& record() { return m_record; }

    // The whole read of a device already selected; true when it is usable (ready, or holding only a bootloader).
    bool readFromDevice(eTSTransport& transport, wxString& message, const eTSFileServer& server = deviceFileServer());
    bool fetchDescriptorAndVariables(eTSTransport& transport, wxString& message);
    bool readVariables(eTSTransport& transport, wxString& message);
    bool writeVariables(eTSTransport& transport, wxString& message);
    // After a write that the device did not take: reads what it holds, when it answers, and puts the variables back
    // to what it was last known to hold. False when nothing is known of the device's own values.
    bool restoreHeldVariables(eTSTransport* transport);
    // Checks the descriptor bytes held (from the device or a project file). In developer mode a descriptor that
    // declares a lower version than its features need is shown to the developer; it is accepted all the same.
    bool checkDescriptor(wxString& message);

    // "-dev": the mode's developer checks.
    static inline bool developerMode = false;
    // Replaces the descriptor and variables bytes, as a project file holds them. The descriptor is then checked.
    bool setDescriptorBytes(eByteSpan descriptor, wxString& message);
    void setVariablesBytes(eByteSpan variables);

    eState state() const { return m_state; }
    const wxString& statusText() const { return m_statusText; }
    void setStatusText(const wxString& text) { m_statusText = text; }
    bool isReady() const { return m_state == ready; }
    const std::optional<eTSDescriptor>& descriptor() const { return m_descriptor; }
    eByteSpan rawDescriptor() const { return {m_rawDescriptor.data(), m_descriptorLength}; }
    eByteSpan variables() const;
    eMutableByteSpan variableBytes() { return m_variables; }

    bool isLive() const { return m_live; }
    void setLive(bool live) { m_live = live; }
    bool viewBuilt = false;

    const wxString& kindName() const { return m_kindName; }
    // The kind name made safe for a file or folder name, an extension or a file filter.
    wxString kindFileName() const;
    const wxString& comment() const { return m_comment; }
    void setComment(const wxString& text);
    void setKindName(const wxString& text);

    int bootloaderVersion() const { return m_record[SmallDevice::bootloaderVersionAt]; }
    int firmwareVersion() const { return loadU16(&m_record[SmallDevice::firmwareVersionAt]); }
    wxString versionText() const;
    wxString bootloaderText() const;
    wxString serialText() const;
    wxString revisionText() const;
    static bool compareByKindName(const eTSDevice& a, const eTSDevice& b)
    {
        return a.m_kindName.compare(b.m_kindName) < 0;
    }
    bool canUpgrade() const;

    // Typed access to the variables, in the device's byte order.
    int32_t getValue(const eTSVariableEntry& entry) const;
    void setRawValue(const eTSVariableEntry& entry, int32_t value); // Wraps to the type's width.
    void setU8(const eTSVariableEntry& entry, int32_t value);       // These saturate.
    void setS8(const eTSVariableEntry& entry, int32_t value);
    void setU16(const eTSVariableEntry& entry, int32_t value);
    void setS16(const eTSVariableEntry& entry, int32_t value);
    void setU32(const eTSVariableEntry& entry, uint32_t value);
    void setS32(const eTSVariableEntry& entry, int32_t value);
    void setFlag(const eTSVariableEntry& entry, uint8_t value);
    void resetToDefaults();
    void copyVariablesFrom(const eTSDevice& other);

    const wxString& webFolder() const { return m_webFolder; }
    const wxString& webLabel() const { return m_webLabel; }
    void setDefaultWebFolder(const eTSFileServer& server);
    void setCustomWebAddress(eByteSpan bytes);
    eByteSpan customWebAddress() const { return {m_customWeb.data(), m_customWebLength}; }
    void applyCustomWebAddress();

    // Writes the page that documents the device's CAN stream and opens it in the browser. Problems are shown to the
    // user; false when the file could not be written.
    bool exportHtml(const eTSStreamHtmlLayout& layout, const wxString& path) const;

    void setWarningSink(eWarningSink sink) { m_warn = std::move(sink); }

    // The text of the state unless one is given.
    void setState(eState state, const wxString& text = {});

private:
    void showDeveloperNotes() const;
    void store(const eTSVariableEntry& entry, uint32_t value, size_t width);
    void warn(const wxString& text) const;

    eTSRecord m_record{};
    wxString m_comment;
    wxString m_kindName;
    bool m_live = true;
    eState m_state = enumerated;
    wxString m_statusText;
    size_t m_descriptorLength = 0;
    eBytes m_rawDescriptor;
    std::optional<eTSDescriptor> m_descriptor;
    eBytes m_variables;
    eBytes m_heldVariables; // As last read from the device or taken by it; empty for a mounted file.
    wxString m_webFolder;
    wxString m_webLabel;
    std::array<uint8_t, SmallDevice::maxWebAddressSize> m_customWeb{};
    size_t m_customWebLength = 0;
    eWarningSink m_warn;
};
