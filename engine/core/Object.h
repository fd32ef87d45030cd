#pragma once

#include <memory>

#include "engine/core/Vector.h"

namespace engine {

class GameObject;
class Template;

namespace detail {
// The part of an object that outlives it: every Ref to the object shares it and
// reads `alive` before touching the object.
struct Life {
    bool alive = true;
};
}  // namespace detail

// Base of everything a scene owns (game objects and components). It carries the
// shared liveness flag behind Ref<T>, and the engine's static helpers that game
// code calls unqualified from inside its components, as it would on a phone engine.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The flag Ref<T> checks; it turns false when the object is destroyed.
    const std::shared_ptr<detail::Life>& LifeToken() const { return life; }

    // Removes a game object (with its children) or a component at the end of the
    // frame, or once `delay` seconds of game time have passed. From the moment it is
    // marked it gets no more Update or LateUpdate calls; Refs to it turn null when it
    // is removed.
    static void Destroy(Object* object, float delay = 0);
    // Builds a copy of a template as the last child of parent (a root of the active
    // scene when parent is null). Returns null and logs when the template is null.
    static GameObject* Instantiate(const Template* original, GameObject* parent = nullptr);
    // The same, with the copy's pivot put at a world position.
    static GameObject* Instantiate(const Template* original, Vector3 position, GameObject* parent);
    // Keeps the root of the object's hierarchy alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

private:
    std::shared_ptr<detail::Life> life;
};

}  // namespace engine
