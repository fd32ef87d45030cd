#pragma once

namespace engine {

// Hooks the UI into the frame loop: the event system phase, the layout pass
// (canvases fitted to the screen, layout groups) and the reset of UI statics.
class UiModule {
public:
    static void Install();
    // Fits every root canvas and runs every layout group (the layout phase).
    static void LayoutPass();
};

}  // namespace engine
