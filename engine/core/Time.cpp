/*
 * Advances game time and unscaled time together from one capped step.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

// The totals add up in double, because a long-running float would lose small steps. A 2 s stall
// counts as 1/3 s by default.
void Time::Advance(float unscaledSeconds) {
    float step = std::min(unscaledSeconds, maximumDeltaTime);
    ++frameCount;
    unscaledDeltaTime = step;
    deltaTime = step * timeScale;
    unscaledTimeAsDouble += step;
    timeAsDouble += deltaTime;
    unscaledTime = static_cast<float>(unscaledTimeAsDouble);
    time = static_cast<float>(timeAsDouble);
}

void Time::Reset() {
    deltaTime = 0;
    unscaledDeltaTime = 0;
    timeScale = 1;
    time = 0;
    unscaledTime = 0;
    timeAsDouble = 0;
    unscaledTimeAsDouble = 0;
    frameCount = 0;
    maximumDeltaTime = 1.0f / 3.0f;
}

}  // namespace engine
