#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {

class GameObject;

// Turns the frame's pointer events into UI events. A press finds the top-most
// raycast target under the pointer (a Graphic with raycastTarget in an active,
// ray-blocking subtree) in drawing order; its object, or the nearest parent with a
// handler, gets pointer down. Moving further than dragThreshold starts a drag on
// the nearest drag handler (begin drag, drag on every move, end drag on release).
// Release sends pointer up to the pressed handler and a click when it is released
// over the same handler and no other object took the drag. Objects without a
// raycast target let the pointer through to what is below.
class EventSystem {
public:
    static inline bool enabled = true;
    static inline float dragThreshold = 10;

    // The frame loop's event-system phase.
    static void Process();
    // The object of the top-most raycast target at the device pixel, or null.
    static GameObject* RaycastTop(Vector2 screenPoint);
    // True while the pointer is over some raycast target.
    static bool IsPointerOverGameObject();
    static void Reset();
};

}  // namespace engine
