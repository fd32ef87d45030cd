/*
 * Carries out the lifetime steps of scene objects: the shared flag that Refs read, destruction now
 * or later, building from templates, and surviving a scene load. The static helpers act on the one
 * World, which holds the scene roots and the timed destructions.
 */
#include "engine/core/Object.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Object::Object() : life(std::make_shared<detail::Life>()) {}

Object::~Object() { life->alive = false; }

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    World& w = World::Get();
    if (delay > 0) {
        // The life token goes along with the bare pointer, so the entry can be told stale if the
        // object dies sooner. A delay of 2 at game time 12.5 falls due at 14.5.
        w.timedDestroys.push_back({object, object->LifeToken(), Time::timeAsDouble + delay});
        return;
    }
    w.MarkForDestroy(object);
}

GameObject* Object::Instantiate(const Template* original, GameObject* parent) {
    if (!original) {
        Log::Error("Instantiate: the template is missing");
        return nullptr;
    }
    World& w = World::Get();
    w.BeginConstruction();
    GameObject* root = GameObject::Create(original->name, parent);
    if (original->build) original->build(*root);
    w.EndConstruction();
    return root;
}

GameObject* Object::Instantiate(const Template* original, Vector3 position, GameObject* parent) {
    GameObject* copy = Instantiate(original, parent);
    if (copy) copy->SetPosition(position);
    return copy;
}

void Object::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->root();
    if (root->dontDestroy) return;
    World& w = World::Get();
    auto& roots = w.activeScene.roots;
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == root) {
            // Ownership moves out first, then the emptied slot is erased; the loop must stop
            // there, as erasing invalidates its iterator.
            w.survivors.roots.push_back(std::move(*it));
            roots.erase(it);
            break;
        }
    root->dontDestroy = true;
}

namespace detail {
void DeadRefAccess() {
    Log::Error("A destroyed object was used through a Ref");
    std::abort();
}
}  // namespace detail

}  // namespace engine
