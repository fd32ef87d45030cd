#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

// A rectangle that point queries hit, in the object's local units around its
// pivot (moved by offset). Transformed like the object, so a collider on a UI
// element covers that element's area in the world.
class BoxCollider2D : public Component {
public:
    Vector2 size{1, 1};
    Vector2 offset;

    // True when the world point lies inside the box.
    bool OverlapPoint(Vector2 worldPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
