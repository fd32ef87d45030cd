#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

// Coin balances, rewards and prices are 32-bit numbers that can come from a file;
// sums and products of them stop at the ends of the range instead of wrapping.
constexpr int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) { return ClampToInt32(int64_t{a} + b); }
constexpr int32_t SaturatingSub(int32_t a, int32_t b) { return ClampToInt32(int64_t{a} - b); }
constexpr int32_t SaturatingMul(int32_t a, int32_t b) { return ClampToInt32(int64_t{a} * b); }
// A float made a whole number, at the nearer end when it is outside the range (NaN gives 0).
constexpr int32_t SaturatingFromFloat(double value) {
    if (!(value == value)) return 0;
    if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

}  // namespace engine
