#pragma once

#include "Model/Sensors/Obd2Errors.h"

// The client's image of the unit's OBD2 error records. It starts zeroed, and takes over a download only when the
// whole area arrived, so that a failed read never shows half-read or stale bytes as records.
class eObd2Memory
{
public:
    enum class eResult
    {
        done,
        notConnected,
        failed,
        busy // Another exchange holds the adapter: nothing was asked.
    };

    const eObd2Area& area() const { return m_area; }
    eByteSpan record(size_t index) const
    {
        return eByteSpan{m_area}.subspan(index * obd2::recordSize, obd2::recordSize);
    }

    // Reads the 512 bytes under the adapter lock. Refused while this thread is inside another exchange (a buffer
    // download behind a progress dialog pumps the timers that call this), which it would break into.
    eResult download();
    // Zeroes the unit's records and the image. On failure the image keeps what it had.
    eResult clear();
    // How often the records were cleared: a read that began before the last clear shows what is gone.
    unsigned clears() const { return m_clears; }

    // Reads the 512 bytes into `area` under the adapter lock, on any thread. False when they did not all arrive.
    static bool readArea(eObd2Area& area);
    // Zeroes the unit's 512 bytes, on any thread. False when the unit did not acknowledge it.
    static bool clearArea();
    void takeOver(const eObd2Area& area)
    {
        m_area = area;
        m_known = true;
    }
    // The image holds what the unit held at a read or a clear, not the zeros it starts with.
    bool isKnown() const { return m_known; }
    // The unit's records were cleared: the image is zeroed, and reads begun before are stale.
    void cleared();

private:
    eObd2Area m_area{};
    unsigned m_clears = 0;
    bool m_known = false;
};
