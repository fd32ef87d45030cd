/*
 * Maps between an object's local rectangle and screen points, going through world space and the
 * main camera. Corners go out through LocalToWorld and points come back through its inverse, so
 * the hit test compares in local space and follows a rotated rectangle rather than the box around
 * it.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"

namespace engine {

void RectTransformUtility::GetWorldCorners(const GameObject* object, Vector2 corners[4]) {
    Matrix2D m = object->LocalToWorld();
    Vector2 lo = object->RectMin();
    Vector2 hi = lo + object->RectSize();
    // The order is bottom left, top left, top right, bottom right along the object's own axes.
    corners[0] = m.Apply(lo);
    corners[1] = m.Apply({lo.x, hi.y});
    corners[2] = m.Apply(hi);
    corners[3] = m.Apply({hi.x, lo.y});
}

Rect RectTransformUtility::ScreenRect(const GameObject* object) {
    Vector2 corners[4];
    GetWorldCorners(object, corners);
    const Camera& cam = Camera::main();
    // Starts inverted so that the first corner sets both ends. A rotated object gets the box
    // around it: a 100 pixel square turned by 45 degrees gives about 141 by 141.
    Vector2 lo{1e30f, 1e30f};
    Vector2 hi{-1e30f, -1e30f};
    for (Vector2 c : corners) {
        Vector2 p = cam.WorldToScreenPoint(c).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 RectTransformUtility::ScreenPointToLocalPoint(const GameObject* object, Vector2 screenPoint) {
    Vector2 world = Camera::main().ScreenToWorldPoint(screenPoint).xy();
    return object->LocalToWorld().Inverse().Apply(world);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const GameObject* object, Vector2 screenPoint) {
    Vector2 p = ScreenPointToLocalPoint(object, screenPoint);
    Vector2 lo = object->RectMin();
    Vector2 hi = lo + object->RectSize();
    // A little slack for the rounding of the world mapping at rectangle edges.
    constexpr float e = 1e-3f;
    return p.x >= lo.x - e && p.x <= hi.x + e && p.y >= lo.y - e && p.y <= hi.y + e;
}

}  // namespace engine
