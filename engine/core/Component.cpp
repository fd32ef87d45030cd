/*
 * Gives a component access to its owner's data, switches it on and off, and hands its routines to
 * the World, which runs and stops them.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

// These accessors follow owner unchecked, and Attach sets it only after construction, so a
// component's constructor must not call them.
Transform& Component::transform() const { return owner->transform; }
const std::string& Component::name() const { return owner->name; }
const std::string& Component::tag() const { return owner->tag; }
bool Component::CompareTag(const std::string& t) const { return owner->tag == t; }

bool Component::isActiveAndEnabled() const {
    return enabledSelf && owner && owner->activeInHierarchy() && !destroying && !owner->IsDestroying();
}

void Component::SetEnabled(bool on) {
    if (enabledSelf == on) return;
    enabledSelf = on;
    // Before Awake, or on an inactive object, only the flag is recorded.
    if (!awoken || !owner->activeInHierarchy() || destroying) return;
    if (on && !enableCalled) {
        // Set before the callback, so a nested SetEnabled(false) inside OnEnable still gets its
        // OnDisable.
        enableCalled = true;
        OnEnable();
    } else if (!on && enableCalled) {
        enableCalled = false;
        OnDisable();
    }
}

Coroutine Component::StartCoroutine(Routine routine) {
    // Release leaves the handle to this function, so a refused start has to destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner->activeInHierarchy() || destroying) {
        Log::Warning("A routine cannot start on an inactive object: " + owner->name);
        h.destroy();
        return {};
    }
    return World::Get().Start(this, h);
}

void Component::StopCoroutine(const Coroutine& routine) {
    if (routine) World::Get().StopRoutine(routine.id);
}

void Component::StopAllCoroutines() { World::Get().StopRoutines(this); }

}  // namespace engine
