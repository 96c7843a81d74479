#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One thing that happened to the computer: a USB device plugged in or pulled out, or sleep.
struct eSystemEvent
{
    enum class eKind
    {
        UsbArrival,
        UsbRemoval,
        Suspend,
        Resume,
    };

    eKind kind;
    uint16_t vendor = 0; // Of the USB device.
    uint16_t product = 0;
};

// USB devices coming and going, and the computer's sleep.
class eSystemEvents
{
public:
    eSystemEvents();
    ~eSystemEvents();

    // False when the system will not report USB devices.
    bool watchesUsb() const;

    // What has happened since the last call. A suspend may be reported only together with its resume.
    std::vector<eSystemEvent> take();

private:
    struct eState;
    std::unique_ptr<eState> m_state;
};
