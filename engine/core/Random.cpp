#include "engine/core/Random.h"

namespace engine {

namespace {
struct State {
    std::uint32_t x, y, z, w;
};

// Spreads a seed over the four words (each step of a 32-bit LCG), as the
// generator needs a state that is not all zero.
State Seeded(int seed) {
    State s;
    std::uint32_t v = static_cast<std::uint32_t>(seed);
    auto next = [&v] { return v = 1812433253u * (v ^ (v >> 30)) + 1; };
    s.x = v;
    s.y = next();
    s.z = next();
    s.w = next();
    if ((s.x | s.y | s.z | s.w) == 0) s.w = 1;
    return s;
}

State& Current() {
    static State state = Seeded(0);
    return state;
}
}  // namespace

void Random::InitState(int seed) { Current() = Seeded(seed); }

std::uint32_t Random::NextUInt() {
    State& s = Current();
    std::uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

float Random::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw unbiased enough and never reaches the top.
    std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
