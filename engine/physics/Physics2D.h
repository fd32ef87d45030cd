#pragma once

#include "engine/core/Vector.h"

namespace engine {

class BoxCollider2D;

// Bit masks of collision layers: bit n stands for GameObject::layer n.
struct LayerMask {
    static constexpr int Default = 1 << 0;
    static constexpr int All = ~0;
    static constexpr int ForLayer(int layer) { return 1 << layer; }
};

// Point queries against the enabled colliders of active objects.
class Physics2D {
public:
    // The collider at the world point on one of the mask's layers (the most recently
    // enabled when several overlap), or null.
    static BoxCollider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::All);
    static void Reset();
};

}  // namespace engine
