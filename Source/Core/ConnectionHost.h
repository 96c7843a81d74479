#pragma once

#include <wx/string.h>

#include <cstdint>

class eDeviceCommands;

// What connecting, switching devices and upgrading ask of the main frame. As it stands the class does the part that
// needs no window, which is all there is to do when no main frame takes its place.
class eConnectionHost
{
public:
    static constexpr uint8_t anyMinorVersion = 255;

    virtual ~eConnectionHost() = default;

    // Loads the description of configuration `major` unless it is the loaded one, and the desktops anew with it. True
    // when it loaded another.
    virtual bool selectFirmwareVersion(uint16_t major, uint8_t minor);

    // Loads the defaults and uploads them through `commands`. The result is the upload's.
    virtual bool restoreDefaultsAndSend(eDeviceCommands& commands);

    // The description is about to be replaced: the last chance to save the user's changes.
    virtual void offerSaveAsOnFirmwareChange() {}

    // To be followed by `offerFirmwareUpgradeOnConnect` once the event loop runs again.
    virtual void postFirmwareUpgradeOffer() {}

    // Panes must not look at the model while this is off.
    virtual void setRefreshEnabled(bool /*enabled*/) {}

    // The whole working image was replaced: the tree, the panes, the title and the memory usage are out of date.
    virtual void rebuildViews() {}

    virtual void loadDesktops() {}
    virtual void saveCurrentDesktops() {}

    // Writes or reads the copy of the desktop layout in a device's folder.
    virtual void saveDesktopsTo(const wxString& /*folder*/) {}
    virtual void loadDesktopsFrom(const wxString& /*folder*/) {}

    virtual void playMakePermanentSound() {}

    // The user is asked about a lost adapter only while working in this instance.
    virtual bool isMainWindowActive() const { return true; }
};

// The host that the link works for: one that needs no window until the main frame takes its place.
class eConnectionHostSlot
{
public:
    eConnectionHost& get() const { return *m_host; }
    void set(eConnectionHost& host) { m_host = &host; }
    void reset() { m_host = &m_windowless; }

private:
    eConnectionHost m_windowless;
    eConnectionHost* m_host = &m_windowless;
};
