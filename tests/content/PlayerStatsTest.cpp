/*
 * Checks that a player's counts survive the trip through the save's JSON, that damaged or
 * unfamiliar counts do not cost the player the save, and that two copies can be merged. Counts are
 * read leniently by FromJson, and Bound then repairs values still out of range.
 */
#include <gtest/gtest.h>

#include "content/DataToSave.h"

using namespace content;

namespace {

// The totals tested below come from here: 4 + 2 = 6 solved and 3 + 1 = 4 hints.
PlayerStats Counted() {
    PlayerStats stats;
    stats.solved[static_cast<size_t>(GameType::Pixel)] = 4;
    stats.solved[static_cast<size_t>(GameType::ChoseAnAnswer)] = 2;
    stats.hints[0] = 3;
    stats.hints[8] = 1;
    stats.coinsEarned = 240;
    stats.coinsSpent = 90;
    stats.longestStreak = 5;
    stats.secondsPlayed = 3600;
    return stats;
}

TEST(PlayerStats, TravelsWithTheSaveAndReadsBackTheSame) {
    DataToSave save(400);
    save.levelsInfo.push_back(std::make_shared<LevelInfo>("animals", 3));
    save.stats = Counted();
    auto back = DataToSave::FromJson(save.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stats, Counted());
    EXPECT_EQ(back->stats.SolvedInAll(), 6);
    EXPECT_EQ(back->stats.HintsInAll(), 4);
    EXPECT_EQ(back->coinsCount, 400);
}

// An empty record is left out of the text altogether; a single coin earned is enough to bring it
// in.
TEST(PlayerStats, ASaveWithNothingCountedKeepsTheTextItAlwaysHad) {
    DataToSave save(400);
    save.levelsInfo.push_back(std::make_shared<LevelInfo>("animals", 3));
    EXPECT_EQ(save.ToJson().find("stats"), std::string::npos);
    save.stats.coinsEarned = 1;
    EXPECT_NE(save.ToJson().find("\"stats\":{"), std::string::npos);
}

// Wrong types, such as a string for the record or 1.5 for a whole count, read as zero, and the
// coins beside them are kept.
TEST(PlayerStats, TodaysSavesReadAsZeroAndAnOddRecordNeverLosesTheSave) {
    const char* saves[] = {
        R"({"coinsCount":400,"ads":true,"levelsInfo":[]})",
        R"({"coinsCount":400,"ads":true,"levelsInfo":[],"stats":"lots"})",
        R"({"coinsCount":400,"ads":true,"levelsInfo":[],"stats":{"solved":"x","hints":[true,null],"coinsEarned":1.5}})",
        R"({"coinsCount":400,"ads":true,"levelsInfo":[],"stats":{"future":[1,2,3]}})",
    };
    for (const char* text : saves) {
        std::string error;
        auto save = DataToSave::FromJson(text, &error);
        ASSERT_TRUE(save) << text << ": " << error;
        EXPECT_EQ(save->coinsCount, 400);
        EXPECT_TRUE(save->stats.Empty()) << text;
    }
}

TEST(PlayerStats, CountsOfANewerGameAreTakenAsFarAsKnownAndBounded) {
    auto save = DataToSave::FromJson(
        R"({"coinsCount":1,"levelsInfo":[],"stats":{"solved":[1,2,3,4,5,6,7,8,9],"hints":[-5,99999999999],)"
        R"("coinsEarned":10,"secondsPlayed":-1,"newCount":4}})");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->stats.solved[6], 7) << "a mode this game does not know is left out";
    // Cut to the 32-bit maximum while reading. The negatives wait for Bound, so it reports two
    // changes: hints[0] and secondsPlayed.
    EXPECT_EQ(save->stats.hints[1], INT32_MAX);
    const auto changed = save->Bound();
    EXPECT_EQ(save->stats.hints[0], 0);
    EXPECT_EQ(save->stats.secondsPlayed, 0);
    EXPECT_EQ(changed.size(), 2u);
}

TEST(PlayerStats, TwoCopiesOfOnePlayersPlayKeepTheLargerOfEachCount) {
    PlayerStats local = Counted();
    PlayerStats cloud;
    cloud.solved[0] = 9;
    cloud.coinsEarned = 100;
    cloud.secondsPlayed = 7200;
    // Each count is merged separately by its maximum: coins stay at 240 over 100, seconds rise
    // from 3600 to 7200. Adding would count shared play twice.
    local.TakeLarger(cloud);
    EXPECT_EQ(local.solved[0], 9);
    EXPECT_EQ(local.solved[1], 4);
    EXPECT_EQ(local.coinsEarned, 240);
    EXPECT_EQ(local.secondsPlayed, 7200);
}

}  // namespace
