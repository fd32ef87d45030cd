/*
 * Tests points against the box in local space and keeps the collider in the point queries' list
 * while it is enabled.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace engine {

namespace detail {
void AddCollider(BoxCollider2D* c);
void RemoveCollider(BoxCollider2D* c);
}  // namespace detail

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    Vector2 local = gameObject()->InverseTransformPoint(worldPoint).xy() - offset;
    // Edges count as inside: with width 1, a local x of 0.5 hits and 0.51 misses.
    return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

void BoxCollider2D::OnEnable() { detail::AddCollider(this); }

void BoxCollider2D::OnDisable() { detail::RemoveCollider(this); }

}  // namespace engine
