#pragma once

#include <cstdint>

namespace level {

// Which side of its control a tutorial pointer stands on: up puts arrow and text
// below the control with the arrow pointing up at it; down puts them above.
enum class Direction : int32_t { up = 0, down = 1 };
// Where the pointer's text sits across the screen from the arrow.
enum class TextShift : int32_t { center = 0, left = 1, right = 2 };

// Where and when one kind of tutorial pointer appears.
struct EducationParameters {
    // The arrow's distance from the control, in world units.
    float shift = 0;
    // Seconds between the request and the pointer.
    float delay = 0;
    Direction direction = Direction::up;
    TextShift textShift = TextShift::center;
    // Not 0: arrow and text get their own drawing order, above the rest.
    int32_t overrideSorting = 0;

    EducationParameters() = default;
    EducationParameters(float shift, float delay, Direction direction, TextShift textShift, int32_t overrideSorting = 0)
        : shift(shift), delay(delay), direction(direction), textShift(textShift), overrideSorting(overrideSorting) {}
};

}  // namespace level
