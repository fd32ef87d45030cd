#include "engine/core/Clock.h"

#include <ctime>

#include "engine/core/Time.h"

namespace engine {

namespace {
// Ticks from 0001-01-01 to the Unix epoch.
constexpr int64_t epochTicks = 621355968000000000LL;
}  // namespace

Clock::TimePoint Clock::Now() {
    if (!pinned) return std::chrono::system_clock::now();
    auto elapsed = std::chrono::duration<double>(Time::unscaledTimeAsDouble);
    return *pinned + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

int64_t Clock::LocalTicks() {
    const TimePoint now = Now();
    const int64_t unixTicks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(now.time_since_epoch())
            .count();
    int64_t offset = 0;
    // A pinned clock stays in UTC, so a repeated run does not depend on the machine's zone.
    if (!pinned) {
        std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        if (localtime_r(&seconds, &local)) offset = static_cast<int64_t>(local.tm_gmtoff) * 10000000LL;
    }
    return epochTicks + unixTicks + offset;
}

void Clock::Pin(TimePoint start) { pinned = start; }

void Clock::Unpin() { pinned.reset(); }

}  // namespace engine
