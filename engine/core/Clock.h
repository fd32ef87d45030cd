#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

// The wall clock the game reads for dates and for reseeding. A run that must
// repeat (one started with a fixed seed: tests, scripts, autoplay) pins it to a
// fixed moment that then moves with the frame clock, so it repeats too.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Local time in 100-nanosecond ticks since 0001-01-01.
    static int64_t LocalTicks();
    // From now on Now() is start plus the unscaled frame time.
    static void Pin(TimePoint start);
    static void Unpin();

private:
    static inline std::optional<TimePoint> pinned;
};

}  // namespace engine
