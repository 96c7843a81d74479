// The long-term fuel trims that the device has learned, and their transfer into the volumetric efficiency table.
#pragma once

#include "Common/Single.h"
#include "Model/Tables/TableConfig.h"

#include <array>
#include <atomic>
#include <memory>
#include <thread>

class ePacketBuilder;

// The trims as last read: 16 x 16, on breakpoints spread evenly over the bins of the table that they correct.
class eFuelTrims
{
public:
    static constexpr int size = 16;
    static constexpr double rawPerPercent = 1e7;

    eFuelTrims() = default;
    // Does not wait for a read under way: its thread goes on to `theBackgroundExchanges`.
    ~eFuelTrims();
    eFuelTrims(const eFuelTrims&) = delete;
    eFuelTrims& operator=(const eFuelTrims&) = delete;

    // Each is true when the device answered. A failed read keeps the trims as they were. They run off the GUI thread
    // behind a progress, so that a unit that has stopped answering freezes no window.
    bool readLtftData();
    bool clearLtftData();
    // Sends `builder` with the clearing of the trims behind it, in one packet. Where the device was busy with another
    // exchange nothing was sent, the user is told, and the trims stay those that the device holds.
    bool sendClearing(ePacketBuilder& builder);

    // On the GUI thread, for the reads now and then: starts one on a thread of its own, unless one is under way, this
    // thread is inside an exchange or no unit is connected. The trims take over what it read once `collectRead` finds
    // it ended; true then.
    void startRead();
    bool collectRead();

    // Indexes beyond the edge give the edge.
    int32_t getRawTrim(int column, int row) const;

private:
    using eBlock = std::array<uint8_t, size * size * sizeof(int32_t)>;
    // What the thread writes; it outlives the trims when they go first.
    struct eRead
    {
        eBlock block{};
        bool succeeded = false;
        std::atomic<bool> ended = false;
    };

    void queueLtftClear(ePacketBuilder& builder);

    eBlock m_block{};
    std::thread m_reader;
    std::shared_ptr<eRead> m_read;
    unsigned m_changes = 0; // Of the trims by the user's commands: a read that began before one is dropped.
    unsigned m_changesAtRead = 0;
};

inline eSingle<eFuelTrims> theFuelTrims;

// Shows the trims, in percent, as a table that cannot be changed. The table bound to it is the one they correct.
class eLtftTableConfig : public eTableConfig
{
public:
    eLtftTableConfig();

    int getColumns() const override;
    int getRows() const override { return eFuelTrims::size; }
    bool isResizable() const override { return false; }
    float getCell(int column, int row) const override;
    void setCell(int, int, float) override {}
    float getBin(eAxis axis, int i) const override;
    void setBin(eAxis, int, float) override {}
    eNumberFormat getNumberFormat() const override;
};

// Tells the user when there is no device.
bool requireConnection();

// Multiplies the table by the trims and clears them, on the device too. It refuses, with a message, while offline and
// for a table that has not two bins on each axis.
bool transferLtftToVe(eMapTable& target);
