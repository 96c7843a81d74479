/*
 * Keeps one entry per frame id with its period and next sending time, and hands out the frames
 * that are due each time it is asked.
 */
#include "Simulator/PeerUnit.h"

#include <algorithm>

void eSimPeerUnit::send(const eCanFrame& frame, int periodMs)
{
    const auto same = std::ranges::find_if(m_frames, [&](const eFrame& sent) { return sent.frame.id == frame.id; });
    if (same == m_frames.end())
        m_frames.push_back({frame, std::max(periodMs, 1)});
    else
    {
        // nextMs stays, so the new bytes go out at the time already planned.
        same->frame = frame;
        same->periodMs = std::max(periodMs, 1);
    }
}

std::vector<eCanFrame> eSimPeerUnit::dueFrames(uint64_t nowMs)
{
    std::vector<eCanFrame> due;
    for (eFrame& sent : m_frames)
    {
        if (!onBus || (sent.nextMs && nowMs < *sent.nextMs))
            continue;
        due.push_back(sent.frame);
        // A late simulator sends once and keeps the period from now, as a busy controller would.
        const uint64_t next = sent.nextMs.value_or(nowMs) + static_cast<uint64_t>(sent.periodMs);
        // With a period of 100 and a sending planned for 1000, a call at 1030 plans 1100, but one
        // at 1250 plans 1350.
        sent.nextMs = next > nowMs ? next : nowMs + static_cast<uint64_t>(sent.periodMs);
    }
    return due;
}
