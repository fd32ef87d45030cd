/*
 * Pins the hint price arithmetic to worked examples: prices derived from the solve price, prices
 * derived from a bet, and the rounding and range limits of the results.
 */
#include <gtest/gtest.h>

#include <limits>

#include "level/HintPrices.h"

using level::HintPrices;

namespace {

TEST(HintPrices, LetterPricesFollowSolvePrice) {
    struct Case { int solve, letters, reveal, remove; };
    for (Case c : {Case{90, 6, 38, 50}, Case{150, 6, 70, 90}, Case{100, 4, 70, 60}, Case{0, 5, 0, 0}}) {
        EXPECT_EQ(HintPrices::RevealLetter(c.solve, c.letters), c.reveal) << c.solve << "/" << c.letters;
        EXPECT_EQ(HintPrices::RemoveLetters(c.solve), c.remove) << c.solve;
    }
}

TEST(HintPrices, BetPrices) {
    struct Case { int bet, one, two, chance; };
    for (Case c : {Case{50, 18, 32, 22}, Case{60, 21, 38, 25}, Case{70, 25, 45, 30}, Case{80, 29, 52, 35}}) {
        // Only the first price is taken from the bet; the other two are derived from that result.
        // A bet of 60 gives 21, and 21 gives 38 and 25.
        int one = HintPrices::RemoveOneAnswer(c.bet);
        EXPECT_EQ(one, c.one) << c.bet;
        EXPECT_EQ(HintPrices::RemoveTwoAnswers(one), c.two) << c.bet;
        EXPECT_EQ(HintPrices::SecondChance(one), c.chance) << c.bet;
    }
}

TEST(HintPrices, NearestTiesToEven) {
    EXPECT_EQ(HintPrices::Nearest(12.5f), 12);
    EXPECT_EQ(HintPrices::Nearest(13.5f), 14);
    EXPECT_EQ(HintPrices::Up(12.0f), 12);
    EXPECT_EQ(HintPrices::Up(12.01f), 13);
}

// Prices come from settings; the largest of them stop at the top of the range.
TEST(HintPrices, HugePricesSaturate) {
    const int32_t top = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(HintPrices::RevealLetter(top, 1), top);
    EXPECT_EQ(HintPrices::RemoveLetters(top), 1193046560);
    EXPECT_EQ(HintPrices::RemoveTwoAnswers(top), top);
    // A float beyond the int32 range is held at the nearer end, and NaN, which has no nearer end,
    // becomes 0.
    EXPECT_EQ(HintPrices::Nearest(-1e20f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(HintPrices::Up(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(HintPrices, EmptyAnswerDoesNotDivideByZero) {
    // With no letters to share the price between, the whole solve price is returned.
    EXPECT_EQ(HintPrices::RevealLetter(90, 0), 90);
}

}  // namespace
