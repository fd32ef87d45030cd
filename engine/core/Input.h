#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/InputEvent.h"
#include "engine/gfx/Vector.h"

namespace engine {

// What the player did this frame, for game code that polls: the back key, any
// key, typed text, and the pointer (mouse or first finger) in device pixels.
class Input {
public:
    static bool GetKeyDown(std::string_view key);
    static bool anyKeyDown();
    // UTF-8 text typed this frame.
    static const std::string& inputString();
    // Button 0 is the mouse's left button or the first finger.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();

    // Frame loop: forgets last frame's presses, then records each event.
    static void BeginFrame();
    static void Record(const InputEvent& e);
    static void Reset();
};

}  // namespace engine
