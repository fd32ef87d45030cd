#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine {

class GameObject;

// Where things are on the device screen: the renderer draws UI rectangles with
// these and the event system hit-tests with them.
class RectTransformUtility {
public:
    // The object's rectangle in device pixels (bottom-left origin); the bounding
    // box when it is rotated. World objects give their pivot point with zero size.
    static Rect ScreenRect(const GameObject* object);
    // The four corners in world units: bottom-left, top-left, top-right, bottom-right.
    static void GetWorldCorners(const GameObject* object, Vector2 corners[4]);
    // True when the device pixel lies inside the (possibly rotated) rectangle.
    static bool RectangleContainsScreenPoint(const GameObject* object, Vector2 screenPoint);
    // The device pixel in the object's local units (relative to its pivot).
    static Vector2 ScreenPointToLocalPoint(const GameObject* object, Vector2 screenPoint);
};

// Short name the renderer uses: the object's rectangle in device pixels.
inline Rect WorldRect(const GameObject* object) { return RectTransformUtility::ScreenRect(object); }

}  // namespace engine
