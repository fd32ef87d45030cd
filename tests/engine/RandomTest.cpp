/*
 * Draws from the seeded generator to check the bounds of integer and float ranges, what empty
 * ranges return, and that a seed fixes the sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using namespace engine;

TEST(Random, RangesAndSeeding) {
    Random::InitState(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6) << "the maximum is exclusive";
        seen.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // All of 2, 3, 4 and 5 must turn up.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range yields its first argument, just like an empty one.
    EXPECT_EQ(Random::Range(5, 1), 5);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);

    Random::InitState(11);
    float a = Random::value();
    int b = Random::Range(0, 100);
    Random::InitState(11);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::Range(0, 100), b);
}
