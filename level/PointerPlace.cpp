#include "level/PointerPlace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace level {

namespace {

// Between a pointer's arrow and its target, and between text and arrow.
constexpr float gap = 6;
// The text's free spot is looked for on a grid this fine.
constexpr float step = 6;

bool Free(const Box& box, const std::vector<Box>& controls) {
    return std::none_of(controls.begin(), controls.end(), [&](const Box& c) { return box.Meets(c); });
}

engine::Vector2 Clamp(engine::Vector2 at, engine::Vector2 size, const Box& room) {
    const Box inner{room.min + size * 0.5f, room.max - size * 0.5f};
    return {std::clamp(at.x, inner.min.x, std::max(inner.min.x, inner.max.x)),
            std::clamp(at.y, inner.min.y, std::max(inner.min.y, inner.max.y))};
}

// The free spot for the text nearest to wanted, if there is one.
std::optional<engine::Vector2> NearestFree(engine::Vector2 wanted, const PointerRequest& r, const Box& arrow,
                                           bool avoidTarget) {
    std::vector<Box> avoid = r.controls;
    avoid.push_back(arrow);
    if (avoidTarget) avoid.push_back(r.target);
    const engine::Vector2 start = Clamp(wanted, r.textSize, r.room);
    if (Free(Box::Around(start, r.textSize), avoid)) return start;
    const Box inner{r.room.min + r.textSize * 0.5f, r.room.max - r.textSize * 0.5f};
    if (inner.min.x > inner.max.x || inner.min.y > inner.max.y) return std::nullopt;
    std::optional<engine::Vector2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (float y = inner.min.y; y <= inner.max.y; y += step)
        for (float x = inner.min.x; x <= inner.max.x; x += step) {
            const float d = (x - wanted.x) * (x - wanted.x) + (y - wanted.y) * (y - wanted.y);
            if (d >= bestDistance || !Free(Box::Around({x, y}, r.textSize), avoid)) continue;
            bestDistance = d;
            best = engine::Vector2{x, y};
        }
    return best;
}

}  // namespace

PointerPlace PlacePointer(const PointerRequest& r) {
    const engine::Vector2 half = r.arrowSize * 0.5f;
    const engine::Vector2 middle = (r.target.min + r.target.max) * 0.5f;
    // The text keeps its offset from the arrow's side of the target when the
    // arrow moves to the other side.
    const float textRise = r.textAt.y - r.arrowAt.y;
    struct Side {
        engine::Vector2 arrow;
        float rotation;
        engine::Vector2 text;
    };
    // The kind's own side, pushed off the target when the arrow would lie on it.
    engine::Vector2 own = r.arrowAt;
    if (r.besideTarget)
        own.y = r.up ? std::min(own.y, r.target.min.y - half.y) : std::max(own.y, r.target.max.y + half.y);
    const engine::Vector2 other{r.arrowAt.x, r.up ? r.target.max.y + gap + half.y : r.target.min.y - gap - half.y};
    const engine::Vector2 left{r.target.min.x - gap - half.x, middle.y};
    const engine::Vector2 right{r.target.max.x + gap + half.x, middle.y};
    const float beside = half.x + gap + r.textSize.x / 2;
    const Side sides[] = {
        {own, r.up ? 0.0f : 180.0f, {r.textAt.x, own.y + textRise}},
        {left, -90.0f, {left.x - beside, left.y}},
        {right, 90.0f, {right.x + beside, right.y}},
        {other, r.up ? 180.0f : 0.0f, {r.textAt.x, other.y - textRise}},
    };
    std::vector<Box> arrowAvoids = r.controls;
    if (r.besideTarget) arrowAvoids.push_back(r.target);
    // The text leaves a target that is a control free too, unless no place allows it.
    for (bool avoidTarget : {r.besideTarget, false})
        for (const Side& side : sides) {
            const Box arrow = Box::Around(side.arrow, r.arrowSize);
            if (!arrow.Inside(r.room) || !Free(arrow, arrowAvoids)) continue;
            if (std::optional<engine::Vector2> text = NearestFree(side.text, r, arrow, avoidTarget))
                return {side.arrow, side.rotation, *text};
        }
    return {r.arrowAt, r.up ? 0.0f : 180.0f, Clamp(r.textAt, r.textSize, r.room)};
}

}  // namespace level
