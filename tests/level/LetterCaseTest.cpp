#include <gtest/gtest.h>

#include <cstdlib>

#include "level/LetterCase.h"

using level::Graphemes;
using level::LetterCase;

namespace {

struct CaseCase {
    const char* locale;
    std::string answer;
    Graphemes lower;
    // The label of every tile, in order.
    std::vector<std::string> labels;
};

class LetterCaseTest : public ::testing::TestWithParam<CaseCase> {
protected:
    void TearDown() override { unsetenv("LC_ALL"); }
};

// An answer becomes one lower-case grapheme per tile, each showing its own
// upper-case label, whether or not the label lowers back to it.
TEST_P(LetterCaseTest, AnswerBecomesTilesWithLabels) {
    const CaseCase& c = GetParam();
    setenv("LC_ALL", c.locale, 1);
    Graphemes lower = LetterCase::Lower(c.answer);
    EXPECT_EQ(lower, c.lower);
    ASSERT_EQ(lower.size(), c.labels.size());
    for (size_t i = 0; i < lower.size(); ++i) EXPECT_EQ(LetterCase::UpperLabel(lower[i]), c.labels[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LetterCaseTest,
    ::testing::Values(
        CaseCase{"C", "New Zealand", {"n", "e", "w", " ", "z", "e", "a", "l", "a", "n", "d"},
                 {"N", "E", "W", " ", "Z", "E", "A", "L", "A", "N", "D"}},
        CaseCase{"ru_RU.UTF-8", "Москва", {"м", "о", "с", "к", "в", "а"}, {"М", "О", "С", "К", "В", "А"}},
        // "й" written as и + combining breve is one cell
        CaseCase{"ru_RU.UTF-8", "\xD0\x98\xCC\x86", {"\xD0\xB9"}, {"\xD0\x99"}},
        CaseCase{"tr_TR.UTF-8", "\xC4\xB0stanbul", {"i", "s", "t", "a", "n", "b", "u", "l"},
                 {"\xC4\xB0", "S", "T", "A", "N", "B", "U", "L"}},
        // Outside Turkish the dotted capital lowers to i + combining dot: still one tile
        CaseCase{"en_US.UTF-8", "\xC4\xB0z", {"i\xCC\x87", "z"}, {"\xC4\xB0", "Z"}},
        // dotless ı shows I on an English device, and stays ı
        CaseCase{"en_US.UTF-8", "\xC4\xB1s", {"\xC4\xB1", "s"}, {"I", "S"}},
        CaseCase{"tr_TR.UTF-8", "\xC4\xB1s", {"\xC4\xB1", "s"}, {"I", "S"}},
        // ß shows SS on one tile
        CaseCase{"de_DE.UTF-8", "Stra\xC3\x9F" "e", {"s", "t", "r", "a", "\xC3\x9F", "e"},
                 {"S", "T", "R", "A", "SS", "E"}},
        // final sigma keeps its form, whichever case the author wrote; Greek
        // capitals drop the accent, so neither label lowers back to its tile
        CaseCase{"el_GR.UTF-8", "\xCE\x94\xCE\xA1\xCE\x8C\xCE\x9C\xCE\x9F\xCE\xA3",
                 {"\xCE\xB4", "\xCF\x81", "\xCF\x8C", "\xCE\xBC", "\xCE\xBF", "\xCF\x82"},
                 {"\xCE\x94", "\xCE\xA1", "\xCE\x9F", "\xCE\x9C", "\xCE\x9F", "\xCE\xA3"}},
        // an emoji with its variation selector is one tile
        CaseCase{"C", "i\xE2\x9D\xA4\xEF\xB8\x8Fu", {"i", "\xE2\x9D\xA4\xEF\xB8\x8F", "u"},
                 {"I", "\xE2\x9D\xA4\xEF\xB8\x8F", "U"}},
        CaseCase{"C", "7 Up", {"7", " ", "u", "p"}, {"7", " ", "U", "P"}}));

struct FormCase {
    std::string grapheme;
    bool tile;
};

class TileFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(TileFormTest, OnlyVisibleCharactersAreTiles) {
    EXPECT_EQ(LetterCase::HasTileForm(GetParam().grapheme), GetParam().tile);
}

INSTANTIATE_TEST_SUITE_P(Graphemes, TileFormTest,
                         ::testing::Values(FormCase{"a", true}, FormCase{"-", true}, FormCase{"7", true},
                                           FormCase{"\xE2\x9D\xA4\xEF\xB8\x8F", true}, FormCase{" ", false},
                                           FormCase{"_", false}, FormCase{"\t", false}, FormCase{"\x01", false},
                                           FormCase{"\xCC\x81", false},        // lone combining acute
                                           FormCase{"\xEF\xB8\x8F", false},    // lone variation selector
                                           FormCase{"\xE2\x80\x8B", false},    // zero-width space
                                           FormCase{"\xC2\xA0", false}, FormCase{"", false}));

TEST(LetterCase, TilesLookAlikeWhenTheyShowTheSameLabel) {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_TRUE(LetterCase::LookAlike("\xCF\x83", "\xCF\x82")) << "sigma and final sigma both show \u03A3";
    EXPECT_TRUE(LetterCase::LookAlike("\xC4\xB1", "i")) << "dotless i shows I outside Turkish";
    EXPECT_FALSE(LetterCase::LookAlike("\xC3\x9F", "s")) << "SS is not S";
    EXPECT_FALSE(LetterCase::LookAlike("", "a"));
    setenv("LC_ALL", "tr_TR.UTF-8", 1);
    EXPECT_FALSE(LetterCase::LookAlike("\xC4\xB1", "i")) << "in Turkish i shows \u0130";
    unsetenv("LC_ALL");
}

TEST(LetterCase, GapsAreLeftOutOfTheAnswerToMatch) {
    EXPECT_EQ(LetterCase::WithoutGaps(LetterCase::Lower("T_Rex 7")), (Graphemes{"t", "r", "e", "x", "7"}));
}

}  // namespace
