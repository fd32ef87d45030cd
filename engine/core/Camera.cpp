/*
 * Maps points between device pixels and world units for one shared camera; both directions use the
 * same scale and measure from the screen centre, where position lies.
 */
#include "engine/core/Camera.h"

#include "engine/core/Screen.h"

namespace engine {

Camera& Camera::main() {
    static Camera camera;
    return camera;
}

// A 1000 pixel high screen with orthographicSize 5 gives 1000 / 10 = 100.
float Camera::PixelsPerUnit() const { return static_cast<float>(Screen::height) / (2 * orthographicSize); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float k = PixelsPerUnit();
    return {(screen.x - Screen::width / 2.0f) / k + position.x, (screen.y - Screen::height / 2.0f) / k + position.y,
            0};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float k = PixelsPerUnit();
    return {(world.x - position.x) * k + Screen::width / 2.0f, (world.y - position.y) * k + Screen::height / 2.0f,
            0};
}

}  // namespace engine
