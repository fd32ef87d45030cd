#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
class GameObject;
}

namespace modes {

// The key that presses a mode's button (sharpen, aim and fire) at a desk.
// Typed letters still go to the pool: no pool letter is a space.
inline constexpr const char* controlKey = "space";

// Runs the button's listeners as a tap would, if a tap could reach it.
void PressControl(engine::Button* button);
// Hides a button that has nothing to do in this set-up (no dead controls).
void HideControl(engine::Button* button);
// Makes the picture itself the mode's button: it catches taps, with no press tint.
engine::Button* MakePictureButton(engine::GameObject* picture);

}  // namespace modes
