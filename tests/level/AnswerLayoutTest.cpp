#include <gtest/gtest.h>

#include "level/AnswerLayout.h"
#include "level/LetterCase.h"

using level::AnswerLayout;
using level::LetterCase;

namespace {

std::string Word(char letter, int length) { return std::string(length, letter); }

struct TwoLineCase {
    std::string answer;
    std::string first;   // expected first line, "" for one line
    std::string second;
    friend void PrintTo(const TwoLineCase& c, std::ostream* os) { *os << '"' << c.answer << '"'; }
};

class TwoLineLayoutTest : public ::testing::TestWithParam<TwoLineCase> {};

TEST_P(TwoLineLayoutTest, SplitsIntoEqualLines) {
    const TwoLineCase& c = GetParam();
    std::string got = LetterCase::Join(AnswerLayout::TwoLines(LetterCase::Split(c.answer), 12));
    EXPECT_EQ(got, c.first + c.second);
    if (!c.first.empty()) {
        EXPECT_EQ(LetterCase::Split(c.first).size(), LetterCase::Split(c.second).size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TwoLineLayoutTest,
    ::testing::Values(
        // W10 W6: the short word is centred under the long one
        TwoLineCase{Word('a', 10) + " " + Word('b', 6), Word('a', 10), "__" + Word('b', 6) + "__"},
        // W6 W7
        TwoLineCase{Word('a', 6) + " " + Word('b', 7), "_" + Word('a', 6), Word('b', 7)},
        // W4 W6 W4
        TwoLineCase{Word('a', 4) + " " + Word('b', 6) + " " + Word('c', 4),
                    "____" + Word('a', 4) + "___", Word('b', 6) + "_" + Word('c', 4)},
        // W4 W10 W2: the middle word moves down
        TwoLineCase{Word('a', 4) + " " + Word('b', 10) + " " + Word('c', 2),
                    "_____" + Word('a', 4) + "____", Word('b', 10) + "_" + Word('c', 2)},
        // the first line left after moving down is longer: the second line is padded
        TwoLineCase{Word('a', 15) + " " + Word('b', 1) + " " + Word('c', 12),
                    Word('a', 15), "_" + Word('b', 1) + "_" + Word('c', 12)},
        // one word of any length, and short answers, stay on one line
        TwoLineCase{Word('a', 20), "", ""},
        TwoLineCase{"ab cd ef gh", "", ""},
        TwoLineCase{Word('a', 5) + " " + Word('b', 6), "", ""},
        // characters, not bytes, are counted
        TwoLineCase{"абвгдежзий клмноп", "абвгдежзий", "__клмноп__"},
        // a letter with a combining accent is one cell
        TwoLineCase{"e\xCC\x81" + Word('a', 9) + " " + Word('b', 6), "\xC3\xA9" + Word('a', 9), "__" + Word('b', 6) + "__"},
        // "_" written by the author separates words as a space does
        TwoLineCase{Word('a', 10) + "_" + Word('b', 6), Word('a', 10), "__" + Word('b', 6) + "__"}));

TEST(FillTo, AlternatesFrontAndEnd) {
    EXPECT_EQ(LetterCase::Join(AnswerLayout::FillTo(LetterCase::Split("ab"), 5)), "__ab_");
    EXPECT_EQ(LetterCase::Join(AnswerLayout::FillTo(LetterCase::Split("abc"), 2)), "abc");
}

}  // namespace
