#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "promo/PromotionList.h"

namespace {

using promo::PromotionList;

struct ListCase {
    const char* text;
    int records;
    std::vector<std::string> images;
    std::vector<std::string> links;
    std::vector<std::string> names;
};

class PromotionListSplit : public ::testing::TestWithParam<ListCase> {};

// Records are told apart by line number alone, so a final line feed or a short
// last record still lands each line in its place.
TEST_P(PromotionListSplit, LinesLandInTheirFields) {
    const ListCase& c = GetParam();
    std::string error;
    auto list = PromotionList::Parse(c.text, 300, &error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->RecordCount(), c.records);
    EXPECT_EQ(list->imageUrls, c.images);
    EXPECT_EQ(list->appUrls, c.links);
    EXPECT_EQ(list->names, c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PromotionListSplit,
    ::testing::Values(ListCase{"", 1, {""}, {}, {}},
                      ListCase{"a.png\nhttps://s/1\nOne", 1, {"a.png"}, {"https://s/1"}, {"One"}},
                      ListCase{"a.png\nhttps://s/1\nOne\n", 2, {"a.png", ""}, {"https://s/1"}, {"One"}},
                      ListCase{"a.png\nhttps://s/1\nOne\nb.png", 2, {"a.png", "b.png"}, {"https://s/1"}, {"One"}},
                      ListCase{"a.png\r\nl\r\nn", 1, {"a.png\r"}, {"l\r"}, {"n"}},
                      ListCase{"\n\n\n\n", 2, {"", ""}, {"", ""}, {""}}));

TEST(PromotionListLimit, ListOverTheRecordLimitIsRefusedNamingBothCounts) {
    std::string text;
    for (int k = 0; k < 4; ++k) text += "p\nl\nn\n";
    std::string error;
    EXPECT_FALSE(PromotionList::Parse(text, 4, &error));
    EXPECT_EQ(error, "Promotion list refused: 5 records, more than the limit of 4");
    EXPECT_TRUE(PromotionList::Parse(text.substr(0, text.size() - 1), 4));
}

TEST(PromotionListLimit, NegativeLimitRefusesEverything) {
    EXPECT_FALSE(PromotionList::Parse("", -1));
}

// A flood of line feeds is refused on the count alone, before a line is copied.
TEST(PromotionListLimit, MillionLineFeedsAreRefused) {
    std::string error;
    EXPECT_FALSE(PromotionList::Parse(std::string(1'000'000, '\n'), 300, &error));
    EXPECT_NE(error.find("333334 records"), std::string::npos) << error;
}

}  // namespace
