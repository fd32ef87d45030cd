#pragma once

namespace engine {

// The virtual device screen in pixels (1080 x 1920 unless --screen says otherwise).
// The window shows it scaled and letterboxed; the game only sees these numbers.
class Screen {
public:
    static inline int width = 1080;
    static inline int height = 1920;

    static void SetResolution(int w, int h) {
        width = w;
        height = h;
    }
    static void Reset() { SetResolution(1080, 1920); }
};

}  // namespace engine
