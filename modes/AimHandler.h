#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace modes {

// Moves the crosshair round the picture anticlockwise (bottom, right, top,
// left), each leg ending at a random point within two thirds of the next edge,
// away from the corner it came from.
class AimHandler : public engine::Component {
public:
    // World units per second.
    float speed = 6;
    engine::Vector2 leftBounds;
    engine::Vector2 rightBounds;
    engine::Vector2 moveToPoint;
    // 1 bottom, 2 right, 3 top, 4 left.
    int currentSide = 2;
    float sideHalfSizeX = 0;
    float sideHalfSizeY = 0;

    // Starts the round from where the crosshair stands, within the two corners.
    void OnStart(engine::Vector2 left, engine::Vector2 right);
    // Picks the next target on the edge `side`.
    void SetMovePoint(int side);
    // Where the crosshair is, in world units.
    engine::Vector2 Point() const { return point; }

protected:
    void Update() override;

private:
    // Kept here, not read back from the transform, so a reached target compares equal.
    engine::Vector2 point;
    bool started = false;
};

}  // namespace modes
