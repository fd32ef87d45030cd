/*
 * Checks that the 32-bit saturating add, subtract, multiply and float conversion clamp to the
 * nearest end of the range, using one table of results and expectations.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Saturating.h"

using namespace engine;

namespace {

constexpr int32_t top = std::numeric_limits<int32_t>::max();
constexpr int32_t bottom = std::numeric_limits<int32_t>::min();

TEST(SaturatingTest, StopsAtTheEndsInsteadOfWrapping) {
    struct Case { int32_t got, want; };
    // For instance, 5 - bottom is 2147483653, just past top, so it clamps there. In-range floats
    // lose their fraction: 41.9 gives 41.
    const Case cases[] = {
        {SaturatingAdd(top, 1), top},           {SaturatingAdd(bottom, -1), bottom}, {SaturatingAdd(20, 22), 42},
        {SaturatingSub(bottom, 1), bottom},      {SaturatingSub(5, bottom), top},     {SaturatingSub(5, 7), -2},
        {SaturatingMul(2, top), top},            {SaturatingMul(2, -top), bottom},    {SaturatingMul(-3, 7), -21},
        {SaturatingFromFloat(1e30), top},        {SaturatingFromFloat(-1e30), bottom}, {SaturatingFromFloat(41.9), 41},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

}  // namespace
