/*
 * Keeps a list of raw collider pointers in the order they were enabled, which the point query
 * searches from the back. Colliders add and remove themselves, so none may be destroyed while
 * still listed.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

namespace engine {

namespace {
std::vector<BoxCollider2D*>& Colliders() {
    static std::vector<BoxCollider2D*> colliders;
    return colliders;
}
}  // namespace

namespace detail {
void AddCollider(BoxCollider2D* c) { Colliders().push_back(c); }
void RemoveCollider(BoxCollider2D* c) { std::erase(Colliders(), c); }
}  // namespace detail

BoxCollider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto& all = Colliders();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        BoxCollider2D* c = *it;
        if (!c->isActiveAndEnabled()) continue;
        // Masking keeps the shift within 0 to 31; layer 33 is tested as layer 1.
        if (!(layerMask & (1 << (c->gameObject()->layer & 31)))) continue;
        if (c->OverlapPoint(point)) return c;
    }
    return nullptr;
}

void Physics2D::Reset() { Colliders().clear(); }

}  // namespace engine
