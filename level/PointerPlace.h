#pragma once

#include <vector>

#include "engine/core/Vector.h"

namespace level {

// A rectangle in the units of the pointers' parent (its middle is the origin).
struct Box {
    engine::Vector2 min;
    engine::Vector2 max;

    static Box Around(engine::Vector2 centre, engine::Vector2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
    // Whether the two share more than an edge.
    bool Meets(const Box& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    bool Inside(const Box& outer) const {
        return min.x >= outer.min.x && min.y >= outer.min.y && max.x <= outer.max.x && max.y <= outer.max.y;
    }
};

// What a tutorial pointer is placed by: its target, where the kind's offsets
// would put arrow and text, their sizes, the room on screen and the controls
// it must leave free (the target is not among them).
struct PointerRequest {
    Box target;
    // The arrow points up at the target from below (else down from above).
    bool up = true;
    engine::Vector2 arrowAt;
    engine::Vector2 textAt;
    engine::Vector2 arrowSize;
    engine::Vector2 textSize;
    Box room;
    std::vector<Box> controls;
    // The target is a control of about a button's size: arrow and text stand
    // beside it (the text on it only when no place allows otherwise). A larger
    // one, a picture, is pointed at from on top of it, as the kind's offsets say.
    bool besideTarget = false;
};

// Where arrow and text go, and the arrow's turn (degrees, counter-clockwise;
// its picture points up).
struct PointerPlace {
    engine::Vector2 arrow;
    float rotation = 0;
    engine::Vector2 text;
};

// The kind's own places when they cover no control and the text is on screen;
// else the arrow on the first free side of the target (left of it, right of
// it, then the other side; a control beside the kind's side is often one of a
// column) with the text at the free spot nearest to where it would stand. When nothing is free, the kind's places with the text moved on screen.
PointerPlace PlacePointer(const PointerRequest& request);

}  // namespace level
