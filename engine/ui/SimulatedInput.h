#pragma once

#include <string>
#include <string_view>

#include "engine/core/Vector.h"

namespace engine {

// Plays the player's part for scripts and tests: each gesture queues the input
// events a finger (on a touch screen) or the keyboard would make and runs the frames they take
// (a tap is a press frame and a release frame; a drag moves in steps).
class SimulatedInput {
public:
    // Taps the centre of the active object at path ("Canvas/Panel/Button").
    // False, with the reason in error, when there is no such active object.
    static bool Tap(std::string_view path, std::string* error = nullptr);
    // Taps a device pixel.
    static void TapAt(Vector2 point);
    // Presses at from, moves to `to` over `steps` frames, releases there; with
    // a finger unless told it is the mouse.
    static void Drag(Vector2 from, Vector2 to, int steps = 10, bool finger = true);
    static void Key(const std::string& name);
    static void Type(const std::string& text);
};

}  // namespace engine
