#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/InputEvent.h"
#include "engine/core/Vector.h"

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
    // The pointer was last pressed by a finger (a touch screen), not the mouse.
    static bool pointerIsTouch();

    // A full-screen platform screen over the game (an advertisement) takes the
    // keys, the typed text and the polled pointer: until it gives them back the
    // game reads nothing, as when another app's screen covers it on a phone.
    // Given back, the input reaches the game from the next frame on.
    static void SetTaken(bool taken);
    static bool IsTaken();
    // The key pressed this frame, for the screen that took the input.
    static bool GetTakenKeyDown(std::string_view key);
    // Frame loop: forgets last frame's presses, then records each event.
    static void BeginFrame();
    static void Record(const InputEvent& e);
    static void Reset();
};

}  // namespace engine
