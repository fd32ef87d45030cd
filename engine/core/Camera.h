#pragma once

#include "engine/core/Vector.h"

namespace engine {

// The game's single orthographic camera: it looks at the world origin and shows
// orthographicSize * 2 world units over the screen height (10 with the default 5).
class Camera {
public:
    float orthographicSize = 5;
    Vector2 position;

    static Camera& main();

    // Device pixels (bottom-left origin) to world units; z is 0.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Device pixels per world unit.
    float PixelsPerUnit() const;
};

}  // namespace engine
