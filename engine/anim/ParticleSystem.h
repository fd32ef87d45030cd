#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/gfx/Color.h"
#include "engine/ui/DrawOrder.h"

namespace engine {

// Simple particle effects (fireworks, puffs, husks): particles start at the
// object's pivot inside a circle of shapeRadius, fly outwards at startSpeed within
// a cone, fall with gravity and fade out over their constant lifetime. Positions,
// speeds and sizes are in the object's local units. Every draw comes from the
// system's own generator, seeded from the shared Random when it plays, so a run
// with the same seed shows the same particles.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };

    Color startColor = Color::White();
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 0.2f;
    int maxParticles = 100;
    // Particles given out at once when playing starts, then per second.
    int burstCount = 20;
    float rateOverTime = 0;
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    float gravity = 0;
    float shapeRadius = 0;
    // Spread of the emission direction around straight up, in degrees (360: all round).
    float coneAngle = 360;
    bool fadeOut = true;

    ParticleSystem() { SetDrawTag(static_cast<int>(DrawTag::Particles)); }

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every particle.
    void Clear();
    bool isPlaying() const { return playing; }
    // True while emitting or any particle is alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    const std::vector<Particle>& Particles() const { return particles; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Emit(int count);
    float Next01();

    std::vector<Particle> particles;
    bool playing = false;
    float playTime = 0;
    float emitDebt = 0;
    std::uint32_t seed = 1;
};

}  // namespace engine
