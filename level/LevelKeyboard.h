#pragma once

#include "engine/core/Component.h"

namespace level {

// The desktop keyboard on the task screen, next to the mouse: a typed letter
// taps the first pool letter that stands for it (or, failing that, shows it)
// and can still be tapped, Backspace
// presses the delete button, and the back key opens the level's menu when
// nothing else is open (popups close themselves on it; the mode may take it
// first, as the planks mode does to put a crosshair away).
class LevelKeyboard : public engine::Component {
protected:
    void Update() override;
    void LateUpdate() override;

private:
    // The level took input through the whole last frame: no popup was open that
    // the back key may just have closed.
    bool wasLive = false;
};

}  // namespace level
