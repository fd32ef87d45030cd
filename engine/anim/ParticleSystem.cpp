/*
 * Simulates particles in a flat list that Emit fills and Update ages, moves and thins out. Play
 * reseeds the generator, resets the clocks and emits the first burst. Update moves the live
 * particles before adding new ones, so those it adds first move on the next frame. Stop ends
 * emission only, and frames are still requested until the list is empty.
 */
#include "engine/anim/ParticleSystem.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

float ParticleSystem::Next01() {
    // xorshift32: the system's own stream, so particles do not disturb the game's draws.
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return static_cast<float>(seed & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

void ParticleSystem::Play() {
    // Xorshift never leaves zero, so the low bit is forced on.
    seed = Random::NextUInt() | 1u;
    playing = true;
    playTime = 0;
    emitDebt = 0;
    particles.reserve(static_cast<std::size_t>(maxParticles > 0 ? maxParticles : 0));
    Emit(burstCount);
}

void ParticleSystem::Stop() { playing = false; }

void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::Emit(int count) {
    constexpr float degrees = 3.14159265358979f / 180.0f;
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        float angle = (90.0f + (Next01() - 0.5f) * coneAngle) * degrees;
        // The square root spreads points evenly over the disc; a plain draw would crowd the
        // centre.
        float r = shapeRadius * std::sqrt(Next01());
        float theta = Next01() * 360.0f * degrees;
        Particle p;
        p.position = {r * std::cos(theta), r * std::sin(theta)};
        p.velocity = Vector2{std::cos(angle), std::sin(angle)} * startSpeed;
        p.color = startColor;
        p.size = startSize;
        p.age = 0;
        p.lifetime = startLifetime;
        particles.push_back(p);
    }
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Particle p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        if (fadeOut) p.color.a = startColor.a * (1 - p.age / p.lifetime);
        // Survivors slide down over the dead in place; kept never passes i, so no unread particle
        // is overwritten.
        particles[kept++] = p;
    }
    particles.resize(kept);
    if (IsAlive()) Application::RequestFrame();
    if (!playing) return;
    playTime += dt;
    if (rateOverTime > 0) {
        emitDebt += rateOverTime * dt;
        int n = static_cast<int>(emitDebt);
        // The fraction carries over: 30 a second with a dt of 0.05 makes 1.5, so one is emitted
        // and 0.5 waits.
        emitDebt -= static_cast<float>(n);
        Emit(n);
    }
    if (playTime >= duration) {
        if (looping) {
            // Keeps the overshoot so loops do not drift: 1.04 with a duration of 1 leaves 0.04.
            playTime -= duration;
            Emit(burstCount);
        } else {
            playing = false;
        }
    }
}

}  // namespace engine
