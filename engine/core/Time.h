#pragma once

namespace engine {

// The frame clock. Game time (time, deltaTime) runs at timeScale; unscaled time
// always runs. Headless frames advance by a fixed 1/60 s, so runs repeat exactly;
// a window advances by the real time between frames.
class Time {
public:
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline float time = 0;
    static inline float unscaledTime = 0;
    static inline double timeAsDouble = 0;
    static inline double unscaledTimeAsDouble = 0;
    static inline int frameCount = 0;
    // The longest step one frame may take (a window that was dragged or stalled).
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static constexpr float fixedStep = 1.0f / 60.0f;

    // Moves the clock one frame forward by unscaledSeconds.
    static void Advance(float unscaledSeconds);
    static void Reset();
};

}  // namespace engine
