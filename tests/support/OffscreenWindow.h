#pragma once

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// For tests that open a real window on SDL's offscreen video driver.
namespace testsupport {

// SDL draws into memory with its software renderer: a real window without a display.
inline void UseOffscreenVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

inline void RestoreVideo() {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
}

// Pauses the leak check around the window system's start-up and shut-down,
// whose allocations belong to libraries loaded and unloaded at run time.
inline void LeakCheck(bool on) {
#if defined(__SANITIZE_ADDRESS__)
    if (on)
        __lsan_enable();
    else
        __lsan_disable();
#else
    (void)on;
#endif
}

}  // namespace testsupport
