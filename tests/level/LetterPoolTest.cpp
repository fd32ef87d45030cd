#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "level/LetterCase.h"
#include "level/LetterPool.h"

using level::Graphemes;
using level::LetterCase;
using level::LetterPool;

namespace {

LetterPool::RandomIndex Seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int size) { return std::uniform_int_distribution<int>(0, size - 1)(*engine); };
}

Graphemes G(const char* text) { return LetterCase::Split(text); }

TEST(LetterPool, ThreeLetterAnswerIsFilledToTen) {
    Graphemes pool = LetterPool::Build(G("cat"), G("abcdefghij"), 10, Seeded(1));
    ASSERT_EQ(pool.size(), 10u);
    EXPECT_EQ(Graphemes(pool.begin(), pool.begin() + 3), G("cat"));
    const Graphemes fillers = G("abcdefghij");
    for (size_t i = 3; i < pool.size(); ++i)
        EXPECT_NE(std::find(fillers.begin(), fillers.end(), pool[i]), fillers.end()) << pool[i];
}

TEST(LetterPool, FillersAreDrawnWithoutReplacementUntilTheBagEmpties) {
    // 2 fillers listed, 5 needed: the bag is emptied twice, so each appears 2 or 3 times.
    Graphemes pool = LetterPool::Build({}, G("xy"), 5, Seeded(7));
    std::map<std::string, int> counts;
    for (const auto& c : pool) counts[c]++;
    EXPECT_GE(counts["x"], 2);
    EXPECT_GE(counts["y"], 2);
    // The first bag gives both letters once.
    EXPECT_NE(pool[0], pool[1]);
    EXPECT_NE(pool[2], pool[3]);
}

TEST(LetterPool, LongAnswerGetsNoFillers) {
    EXPECT_EQ(LetterPool::Build(G("elephants"), G("ab"), 5, Seeded(3)), G("elephants"));
    EXPECT_EQ(LetterPool::Build(G("ab"), {}, 5, Seeded(3)), G("ab"));
}

TEST(LetterPool, AnswerGraphemesCountAsOneLetterEach) {
    // "й" as и + breve and a heart with its selector are one tile each: 2 letters, 3 fillers.
    Graphemes pool = LetterPool::Build(LetterCase::Lower("\xD0\x98\xCC\x86\xE2\x9D\xA4\xEF\xB8\x8F"), G("xyz"), 5,
                                       Seeded(3));
    ASSERT_EQ(pool.size(), 5u);
    EXPECT_EQ(pool[0], "\xD0\xB9");
    EXPECT_EQ(pool[1], "\xE2\x9D\xA4\xEF\xB8\x8F");
}

TEST(LetterPool, FillersBecomeLowerCaseTilesAndBlanksAreDropped) {
    // Upper-case fillers are lowered; a gap, a control character and a lone mark make no tile.
    Graphemes fillers = LetterPool::Fillers(U"Ab _\u0001\u0301\u00DF");
    EXPECT_EQ(fillers, (Graphemes{"a", "b", "\xC3\x9F"}));
}

TEST(LetterPool, ShuffleFollowsFisherYatesOrder) {
    // Always picking 0 moves the first element to the back at each step.
    Graphemes letters = G("abcd");
    std::vector<int> sizes;
    LetterPool::Shuffle(letters, [&](int size) { sizes.push_back(size); return 0; });
    EXPECT_EQ(sizes, (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(letters, G("bcda"));
    Graphemes one = G("a");
    LetterPool::Shuffle(one, [](int) -> int { ADD_FAILURE(); return 0; });
    EXPECT_EQ(one, G("a"));
}

TEST(LetterPool, ShuffleKeepsTheLetters) {
    Graphemes letters = G("абвгдеёжз");
    LetterPool::Shuffle(letters, Seeded(11));
    Graphemes sorted = letters;
    std::sort(sorted.begin(), sorted.end());
    Graphemes expected = G("абвгдеёжз");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
}

}  // namespace
