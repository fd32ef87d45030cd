#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "level/LetterPool.h"

using level::LetterPool;

namespace {

LetterPool::RandomIndex Seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int size) { return std::uniform_int_distribution<int>(0, size - 1)(*engine); };
}

TEST(LetterPool, ThreeLetterAnswerIsFilledToTen) {
    std::u32string pool = LetterPool::Build(U"cat", U"abcdefghij", 10, Seeded(1));
    ASSERT_EQ(pool.size(), 10u);
    EXPECT_EQ(pool.substr(0, 3), U"cat");
    for (char32_t c : pool.substr(3)) EXPECT_NE(std::u32string(U"abcdefghij").find(c), std::u32string::npos);
}

TEST(LetterPool, FillersAreDrawnWithoutReplacementUntilTheBagEmpties) {
    // 2 fillers listed, 5 needed: the bag is emptied twice, so each appears 2 or 3 times.
    std::u32string pool = LetterPool::Build(U"", U"xy", 5, Seeded(7));
    std::map<char32_t, int> counts;
    for (char32_t c : pool) counts[c]++;
    EXPECT_GE(counts[U'x'], 2);
    EXPECT_GE(counts[U'y'], 2);
    // The first bag gives both letters once.
    EXPECT_NE(pool[0], pool[1]);
    EXPECT_NE(pool[2], pool[3]);
}

TEST(LetterPool, LongAnswerGetsNoFillers) {
    EXPECT_EQ(LetterPool::Build(U"elephants", U"ab", 5, Seeded(3)), U"elephants");
    EXPECT_EQ(LetterPool::Build(U"ab", U"", 5, Seeded(3)), U"ab");
}

TEST(LetterPool, ShuffleFollowsFisherYatesOrder) {
    // Always picking 0 moves the first element to the back at each step.
    std::u32string letters = U"abcd";
    std::vector<int> sizes;
    LetterPool::Shuffle(letters, [&](int size) { sizes.push_back(size); return 0; });
    EXPECT_EQ(sizes, (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(letters, U"bcda");
    std::u32string one = U"a";
    LetterPool::Shuffle(one, [](int) -> int { ADD_FAILURE(); return 0; });
    EXPECT_EQ(one, U"a");
}

TEST(LetterPool, ShuffleKeepsTheLetters) {
    std::u32string letters = U"абвгдеёжз";
    LetterPool::Shuffle(letters, Seeded(11));
    std::u32string sorted = letters;
    std::sort(sorted.begin(), sorted.end());
    std::u32string expected = U"абвгдеёжз";
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
}

}  // namespace
