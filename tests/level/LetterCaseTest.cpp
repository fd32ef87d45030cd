#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Utf8.h"
#include "level/LetterCase.h"

using level::LetterCase;

namespace {

struct CaseCase {
    const char* locale;
    std::string answer;
    std::u32string lower;
};

class LetterCaseTest : public ::testing::TestWithParam<CaseCase> {
protected:
    void TearDown() override { unsetenv("LC_ALL"); }
};

// Lower-casing a label gives back the answer character it was made from.
TEST_P(LetterCaseTest, LowerAndUpperRoundTrip) {
    const CaseCase& c = GetParam();
    setenv("LC_ALL", c.locale, 1);
    std::u32string lower = LetterCase::Lower(c.answer);
    EXPECT_EQ(lower, c.lower);
    for (char32_t letter : lower) EXPECT_EQ(LetterCase::Lower(LetterCase::UpperLabel(letter)), std::u32string(1, letter));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LetterCaseTest,
    ::testing::Values(CaseCase{"C", "New Zealand", U"new zealand"},
                      CaseCase{"ru_RU.UTF-8", "Москва", U"москва"},
                      // "й" written as и + combining breve is one cell
                      CaseCase{"ru_RU.UTF-8", "\xD0\x98\xCC\x86", U"\u0439"},
                      CaseCase{"tr_TR.UTF-8", "\xC4\xB0stanbul", U"istanbul"}));

}  // namespace
