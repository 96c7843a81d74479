/*
 * Turns the kernel's USB messages and the gap between two clocks into a list of events.
 * Construction opens the socket and notes the time slept so far; each take() compares a new
 * reading with that note, then drains the socket without waiting. Events queue in the socket
 * between calls.
 */
#include "Platform/SystemEvents.h"

#include "Platform/Linux/Socket.h"

#include <linux/netlink.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <optional>

namespace
{
constexpr uint32_t kernelEventGroup = 1;
constexpr double shortestSleepSeconds = 1.0;

eDescriptor openKernelEvents()
{
    eDescriptor events{socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT)};
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = kernelEventGroup;
    if (events && bind(events.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return events;
    return eDescriptor{};
}

// The message is a list of "KEY=value" texts, each ended by a zero.
std::optional<eSystemEvent> parseUsbEvent(const std::string& message)
{
    // The zero in front keeps a text from matching the end of a longer one. The message's first
    // text has none before it and so never matches.
    const auto has = [&](const char* line) { return message.find('\0' + std::string{line} + '\0') != message.npos; };
    const size_t product = message.find('\0' + std::string{"PRODUCT="});
    const bool added = has("ACTION=add");
    if (!has("DEVTYPE=usb_device") || product == message.npos || (!added && !has("ACTION=remove")))
        return std::nullopt;

    eSystemEvent event{added ? eSystemEvent::eKind::UsbArrival : eSystemEvent::eKind::UsbRemoval};
    // "PRODUCT=46d/c52b/1201" gives vendor 0x046D and product 0xC52B; the third number stays
    // unread.
    if (std::sscanf(&message[product + 1], "PRODUCT=%hx/%hx", &event.vendor, &event.product) != 2)
        return std::nullopt;
    return event;
}

double secondsOf(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// Of the two clocks only the boot clock runs while the computer sleeps. The loop keeps a pause of this thread between
// the readings from passing for sleep.
double secondsAsleep()
{
    for (;;)
    {
        const double awake = secondsOf(CLOCK_MONOTONIC);
        const double sinceBoot = secondsOf(CLOCK_BOOTTIME);
        // Readings half a second or more apart are taken again, so the error stays below
        // shortestSleepSeconds.
        if (secondsOf(CLOCK_MONOTONIC) - awake < shortestSleepSeconds / 2)
            return sinceBoot - awake;
    }
}
}

struct eSystemEvents::eState
{
    eDescriptor kernelEvents = openKernelEvents();
    double slept = secondsAsleep();
};

eSystemEvents::eSystemEvents() : m_state{std::make_unique<eState>()} {}

eSystemEvents::~eSystemEvents() = default;

bool eSystemEvents::watchesUsb() const
{
    return static_cast<bool>(m_state->kernelEvents);
}

std::vector<eSystemEvent> eSystemEvents::take()
{
    std::vector<eSystemEvent> events;
    const double slept = secondsAsleep();
    // The new reading is kept even below the threshold, so short sleeps do not add up: 100.0,
    // 100.6, 101.2 reports nothing.
    if (slept - std::exchange(m_state->slept, slept) >= shortestSleepSeconds)
        events = {{eSystemEvent::eKind::Suspend}, {eSystemEvent::eKind::Resume}};

    std::array<char, 8192> message;
    // With no socket the descriptor is -1 and recv fails at once, ending the loop as an empty
    // queue does.
    for (ssize_t size = 0; (size = recv(m_state->kernelEvents.get(), message.data(), message.size(), 0)) > 0;)
        if (const auto event = parseUsbEvent(std::string(message.data(), size)))
            events.push_back(*event);
    return events;
}
