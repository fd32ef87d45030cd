#pragma once

#include "engine/core/Component.h"

namespace level {

// The desktop keyboard on the task screen, next to the mouse: a typed letter
// taps the first pool letter that stands for it (or, failing that, shows it)
// and can still be tapped, Backspace
// presses the delete button. (The back key closes popups in the popups themselves.)
class LevelKeyboard : public engine::Component {
protected:
    void Update() override;
};

}  // namespace level
