#include "SmallDevice/Port.h"

#include <chrono>
#include <thread>

namespace
{
class eSystemClock final : public eISmallDeviceClock
{
public:
    void sleepMs(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

    uint64_t nowMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};
} // namespace

eISmallDeviceClock& systemSmallDeviceClock()
{
    static eSystemClock clock;
    return clock;
}
