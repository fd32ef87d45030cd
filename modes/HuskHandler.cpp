/*
 * Each time the effect is enabled, a coroutine waits out its child particle system's start
 * lifetime, zero without one, then gives the object back to the pool.
 */
#include "modes/HuskHandler.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "modes/ErasureManager.h"

namespace modes {

void HuskHandler::OnEnable() {
    auto* particles = gameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
    StartCoroutine(ReturnToPool(particles ? particles->startLifetime : 0));
}

engine::Routine HuskHandler::ReturnToPool(float lifetime) {
    co_await engine::WaitForSeconds(lifetime);
    ErasureManager::ReturnToPool(gameObject());
}

}  // namespace modes
