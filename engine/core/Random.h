#pragma once

#include <cstdint>

namespace engine {

// The one shared random generator of the game (xorshift128). Seeded once at
// start-up (--seed N gives repeatable runs); every draw anywhere advances it.
class Random {
public:
    static void InitState(int seed);
    // A float in [0, 1], both ends included.
    static float value();
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // The next raw 32-bit draw.
    static std::uint32_t NextUInt();
};

}  // namespace engine
