#pragma once

#include <string>

#include "engine/core/Vector.h"

namespace engine {

// One thing the player or the system did, as the backend reports it.
// Pointer positions are device pixels with the origin at the bottom left, y up.
struct InputEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,      // key holds a name: "escape" (also the Android back key), "backspace",
                      // "return", "space", "f11", "a".."z", "0".."9", "left", "right", ...
        Text,         // text holds UTF-8 typed by the player (letters for the answer)
        Pause,        // window minimised / app sent to the background
        Resume,
        FocusLost,
        FocusGained,
        Quit,         // the window was closed
    };

    Type type = Type::PointerMove;
    Vector2 position;
    int pointerId = 0;
    // A pointer event of a finger on a touch screen, not of the mouse.
    bool touch = false;
    std::string key;
    std::string text;
};

}  // namespace engine
