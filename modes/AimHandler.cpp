/*
 * Walks a point round the edges of a rectangle at constant speed and copies it to the object's
 * transform. OnStart takes the two corners and picks the first target, then Update steps towards
 * it frame by frame and asks SetMovePoint for one on the next edge after each arrival. Update does
 * nothing until OnStart has run.
 */
#include "modes/AimHandler.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "level/LevelData.h"

namespace modes {

void AimHandler::OnStart(engine::Vector2 left, engine::Vector2 right) {
    leftBounds = left;
    rightBounds = right;
    // Dividing by 1.5 gives two thirds of the side: a width of 6 gives a reach of 4.
    sideHalfSizeX = std::abs(rightBounds.x - leftBounds.x) / 1.5f;
    sideHalfSizeY = std::abs(rightBounds.y - leftBounds.y) / 1.5f;
    if (const content::DataManagerSettings* settings = level::LevelData::Settings()) speed = settings->aimSpeed;
    point = gameObject()->position().xy();
    started = true;
    currentSide = 2;
    SetMovePoint(currentSide);
}

void AimHandler::SetMovePoint(int side) {
    const engine::Vector2 l = leftBounds, r = rightBounds, p = point;
    const float hx = sideHalfSizeX, hy = sideHalfSizeY;
    // The half the point stands in chooses which end of the next edge the random range touches.
    const bool nearTop = std::abs(r.y - p.y) < std::abs(l.y - p.y);
    const bool nearRight = std::abs(r.x - p.x) < std::abs(l.x - p.x);
    using engine::Random;
    switch (side) {
        case 1:
            moveToPoint = {nearTop ? Random::Range(r.x - hx, r.x) : Random::Range(l.x, l.x + hx), l.y};
            break;
        case 2:
            moveToPoint = {r.x, nearRight ? Random::Range(l.y, l.y + hy) : Random::Range(r.y - hy, r.y)};
            break;
        case 3:
            moveToPoint = {nearTop ? Random::Range(r.x - hx, r.x) : Random::Range(l.x, l.x + hx), r.y};
            break;
        default:
            moveToPoint = {l.x, nearRight ? Random::Range(l.y, l.y + hy) : Random::Range(r.y - hy, r.y)};
            break;
    }
}

void AimHandler::Update() {
    if (!started) return;
    if (point.x != moveToPoint.x || point.y != moveToPoint.y) {
        const engine::Vector2 towards = moveToPoint - point;
        const float distance = towards.Length();
        const float step = speed * engine::Time::deltaTime;
        // The last step snaps to the target, so the exact comparison above can succeed next frame;
        // the zero test avoids dividing by zero.
        point = distance <= step || distance == 0 ? moveToPoint : point + towards * (step / distance);
        gameObject()->SetPosition({point.x, point.y, 0});
        return;
    }
    // Wraps 4 back to 1.
    currentSide = currentSide % 4 + 1;
    SetMovePoint(currentSide);
}

}  // namespace modes
