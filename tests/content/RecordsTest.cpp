/*
 * Checks the plain content records in memory, without files, scenes or frames. The tests build a
 * record by its default or short constructor and compare the fields with literal values, so a
 * changed default or a shifted enum number fails here before it can alter saved data or content.
 */
#include <gtest/gtest.h>

#include "content/CurrentTask.h"
#include "content/DataManagerSettings.h"
#include "content/ElementType.h"
#include "content/LevelInfo.h"
#include "content/SubCategories.h"
#include "content/TasksDictionary.h"

using namespace content;

namespace {

// Zero means "no own price", so 0 with a default of 20 pays 20. A cost below the default still
// wins: 5 against 100 pays 5.
TEST(Records, TaskRewardIsCostUnlessCostIsZero) {
    struct Case { int cost, defaultReward, paid; };
    for (Case c : {Case{0, 20, 20}, Case{15, 20, 15}, Case{5, 100, 5}, Case{0, 0, 0}}) {
        TaskExample task;
        task.cost = c.cost;
        EXPECT_EQ(task.Reward(c.defaultReward), c.paid) << c.cost << "/" << c.defaultReward;
    }
}

// The last argument is a zero-based position while orderNumber counts from one, so 4 becomes 5.
// Tasks are numbered from 1 as well, and their cost of 0 makes them pay the default reward.
TEST(Records, NewCategoryHasNumberedPlaceholderTasks) {
    TasksDictionary category("x", 3, GameType::Pixel, 4);
    EXPECT_EQ(category.name, "x");
    EXPECT_EQ(category.localizedName, "x");
    EXPECT_EQ(category.gameType, GameType::Pixel);
    EXPECT_EQ(category.orderNumber, 5);
    ASSERT_EQ(category.Levels.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TaskExample& task = category.Levels[static_cast<size_t>(i)];
        EXPECT_EQ(task.number, i + 1);
        EXPECT_EQ(task.rightAnswer, "?");
        EXPECT_EQ(task.wrongAnswers, (std::vector<std::string>{"?", "?", "?"}));
        EXPECT_EQ(task.imageText, "");
        EXPECT_EQ(task.cost, 0);
    }
}

// Planks and mask are optionals and start without a value, which differs from an empty list or an
// empty path.
TEST(Records, NewLevelInfoHasEmptyAnswersAndNoPlanksOrMask) {
    LevelInfo info("x", 1);
    EXPECT_EQ(info.directoryName, "x");
    EXPECT_EQ(info.currentLevel, 1);
    EXPECT_TRUE(info.disclosedAnswers.empty());
    EXPECT_FALSE(info.openedPlanks.has_value());
    EXPECT_FALSE(info.maskPath.has_value());
    EXPECT_EQ(info.lettersOppened, 0);
    EXPECT_FALSE(info.isLettersRemoved);
    EXPECT_EQ(info.openedPictures, 0);
    EXPECT_FALSE(info.chanseUsed);
    EXPECT_EQ(info.levelBet, 0);
}

TEST(Records, SubCategoriesDefaults) {
    SubCategories group;
    EXPECT_EQ(group.iconName, "Name");
    EXPECT_EQ(group.localizedTitle, "Localized Name");
    EXPECT_EQ(group.subcategories, (std::vector<std::string>{"subcategory 1", "subcategory 2"}));
}

// Number 11 has no name, so the sequence steps from 10 to 12 and the names after the gap must keep
// their numbers. A value outside the set gives an empty name, and 57 is the last valid one.
TEST(Records, ElementNumberingKeepsElevenReserved) {
    EXPECT_EQ(static_cast<int>(ElementType::watch_ad_button), 10);
    EXPECT_EQ(static_cast<int>(ElementType::continue_button), 12);
    EXPECT_EQ(static_cast<int>(ElementType::reset_progress_text), 57);
    EXPECT_FALSE(IsElementType(11));
    EXPECT_FALSE(IsElementType(58));
    EXPECT_EQ(ElementTypeName(ElementType::continue_button), "continue_button");
    EXPECT_EQ(ElementTypeName(ElementType::chanse_to_mistake), "chanse_to_mistake");
    EXPECT_EQ(ElementTypeName(ElementType::reset_progress_text), "reset_progress_text");
    EXPECT_EQ(ElementTypeName(static_cast<ElementType>(11)), "");
}

// The expected values are written out as literals, so changing a default also means changing it
// here. Related numbers are compared as one vector, which shows the whole group when one differs.
TEST(Records, SettingDefaults) {
    DataManagerSettings s;
    EXPECT_EQ(s.addSecondLineAfterXLetters, 12);
    EXPECT_EQ(s.coinsMultiplayer, 2);
    EXPECT_EQ((std::vector<int>{s.pixelateFirst, s.pixelateSecond, s.pixelateThird, s.finalImage}),
              (std::vector<int>{15, 20, 25, 50}));
    EXPECT_EQ(s.animationSpeed, 4.0f);
    EXPECT_EQ(s.penSpeed, 0.2f);
    EXPECT_EQ(s.gridSize, 5);
    EXPECT_EQ(s.aimSpeed, 6.0f);
    EXPECT_EQ((std::vector<int>{s.firstBet, s.secondBet, s.thirdBet, s.fourthBet}),
              (std::vector<int>{50, 60, 70, 80}));
    EXPECT_EQ(s.unlockedAtStart, 2);
    EXPECT_EQ(s.unlockStep, 1);
    EXPECT_EQ(s.afterEeachLevel, 10);
    EXPECT_EQ(s.instaafterEeachLevel, 10);
    EXPECT_TRUE(s.Languages.empty());
    EXPECT_EQ(s.fullLettersCount, 0);
    EXPECT_TRUE(s.adsSettings.adMob);
    EXPECT_TRUE(s.adsSettings.adMobBanner);
    EXPECT_TRUE(s.adsSettings.consentOnStart);
    EXPECT_TRUE(s.adsSettings.gdprButton);
    EXPECT_FALSE(s.adsSettings.quorinAds);
    EXPECT_EQ(s.adsSettings.coinsAdReward, 200);
    EXPECT_EQ(s.adsSettings.delayBetweenAds, "00:00:10");
    EXPECT_EQ(s.adsSettings.adMobIosAppID, "");
}

}  // namespace
