/*
 * Checks what is written down when help is paid for, what a choice task offers before and after a
 * bet, and when an ad follows a solved task. The record tests call the hint event directly,
 * without the popup, and then compare the coins and the task's progress record. The ad tests put a
 * recording network in place and count the calls it receives.
 */
#include <gtest/gtest.h>


#include "LevelFixture.h"
#include "ads/AdManager.h"
#include "engine/platform/AdNetwork.h"
#include "level/CommonLevel.h"
#include "level/HintPopup.h"

using level::LevelManager;
using level::UIManager;

namespace {

// data holds what the hint needs beyond its number, and its type depends on the hint: a list of
// planks, a path, one answer or several. recorded is the check run on the progress record
// afterwards.
struct RecordCase {
    int hint;
    level::HintData data;
    std::function<bool(const content::LevelInfo&)> recorded;
    const char* what;
    // GoogleTest uses this to print a case in its output, since the std::function inside has no
    // readable form.
    friend void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.hint << " " << c.what; }
};

class HintRecordTest : public LevelTest, public ::testing::WithParamInterface<RecordCase> {};

// Every paid help: the hint event takes its price and writes its effect into
// the task's progress record.
TEST_P(HintRecordTest, HintEventChargesAndRecords) {
    const RecordCase& c = GetParam();
    Boot();
    Play("six");
    // Fills in the prices that depend on a bet, here 21, 38, 25 and 60 for hints 6 to 9, before
    // the price is looked up.
    LevelManager::CalculateValuesForHints(60);
    const int coins = data->coins;
    // Numbers outside the ten prices cost nothing; case 10 takes this path.
    const int price = c.hint >= 0 && c.hint < 10 ? LevelManager::hintsCost[static_cast<size_t>(c.hint)] : 0;
    UIManager::HintEvent(static_cast<level::HintSlot>(c.hint), c.data);
    EXPECT_EQ(data->coins, coins - price);
    EXPECT_TRUE(c.recorded(*LevelManager::infoTosave)) << c.what;
}

// The record of a task just started, so equality with it means that the hint left no mark.
content::LevelInfo Fresh() { return content::LevelInfo("six", 1); }

INSTANTIATE_TEST_SUITE_P(
    Table, HintRecordTest,
    ::testing::Values(
        RecordCase{0, {}, [](const content::LevelInfo& r) { return r.lettersOppened == 1; }, "a letter more"},
        RecordCase{1, {}, [](const content::LevelInfo& r) { return r.isLettersRemoved; }, "letters removed"},
        RecordCase{2, {}, [](const content::LevelInfo& r) { return r == Fresh(); }, "nothing"},
        RecordCase{3, {}, [](const content::LevelInfo& r) { return r.openedPictures == 1; }, "a stage more"},
        RecordCase{4, std::vector<int32_t>{3, 7},
                   [](const content::LevelInfo& r) { return r.openedPlanks == std::vector<int32_t>{3, 7}; }, "planks"},
        RecordCase{5, std::string("mask.png"), [](const content::LevelInfo& r) { return r.maskPath == "mask.png"; },
                   "mask"},
        RecordCase{6, std::string("rome"),
                   [](const content::LevelInfo& r) { return r.disclosedAnswers == std::vector<std::string>{"rome"}; },
                   "one answer"},
        RecordCase{7, std::vector<std::string>{"rome", "oslo"},
                   [](const content::LevelInfo& r) { return r.disclosedAnswers.size() == 2; }, "two answers"},
        RecordCase{8, {}, [](const content::LevelInfo& r) { return r.chanseUsed; }, "second chance"},
        RecordCase{9, {}, [](const content::LevelInfo& r) { return r.levelBet == 60; }, "the bet"},
        RecordCase{10, {}, [](const content::LevelInfo& r) { return r == Fresh(); }, "no hint"}));

class ChoiceScreenTest : public LevelTest {};

TEST_F(ChoiceScreenTest, ChooseAnAnswerHasNoBoardAndFreeDisabledHintsBeforeABet) {
    Boot();
    Play("quiz");
    EXPECT_TRUE(Screen().letterList.empty());
    EXPECT_TRUE(Screen().letterFieldsList.empty());
    EXPECT_FALSE(driver->IsActive("Canvas/Clean"));
    EXPECT_FLOAT_EQ(Screen().lettersFields->transform.sizeDelta.x, 700);
    LevelManager::isPaused = false;  // the mode's own screen unpauses once it is shown
    OpenHints();
    for (const char* name : {"RevealLetter", "RemoveLetters", "Solve"}) {
        EXPECT_EQ(Cost(name), "0") << name;
        EXPECT_FALSE(driver->Find(std::string("Canvas/HintPopup/Panel/") + name)->GetComponent<engine::Button>()->interactable)
            << name;
    }
    // Once a bet is placed the buttons offer the removals at the bet's prices.
    driver->Key("escape");
    LevelManager::CalculateValuesForHints(60);
    UIManager::HintEvent(level::HintSlot::Bet);
    // The prices and the bet are already in place here. With this flag set, the reopened popup
    // shows 21, the price for removing one answer at a bet of 60, instead of the earlier 0.
    level::HintPopup::needRestart = true;
    OpenHints();
    EXPECT_EQ(Cost("RevealLetter"), "21");
    EXPECT_TRUE(driver->Find("Canvas/HintPopup/Panel/RevealLetter")->GetComponent<engine::Button>()->interactable);
}

struct AdCase {
    int solved;
    bool doubleCoins;
    bool interstitial;
};

class InterstitialTest : public LevelTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(InterstitialTest, FollowsEveryThirdSolvedTask) {
    auto recorder = std::make_unique<engine::RecordingAdNetwork>();
    // The recorder is handed over before Boot, so a plain pointer is kept to read its counts
    // afterwards.
    engine::RecordingAdNetwork* network = recorder.get();
    adNetwork = std::move(recorder);
    Boot([](content::DataManager& d) { d.adsSettings.showAdAfterLevel = 3; });
    Play("long");
    ads::AdManager::doubleCoins = GetParam().doubleCoins;
    const int bannerLoads = network->Count("load", engine::AdKind::Banner);
    // The record is one ahead of the number solved: with 3 solved it stands at 4, and an ad is due
    // because 3 is a multiple of the setting.
    Common::OnLevelComplete(std::make_shared<content::LevelInfo>("long", GetParam().solved + 1));
    EXPECT_EQ(network->Count("show", engine::AdKind::Interstitial), GetParam().interstitial ? 1 : 0);
    EXPECT_EQ(network->Count("load", engine::AdKind::Banner), bannerLoads + 1);
}

// Six solved tasks bring an ad again, four do not, and doubleCoins holds back the ad that three
// would bring.
INSTANTIATE_TEST_SUITE_P(Solved, InterstitialTest,
                         ::testing::Values(AdCase{1, false, false}, AdCase{2, false, false}, AdCase{3, false, true},
                                           AdCase{4, false, false}, AdCase{6, false, true}, AdCase{3, true, false}));

}  // namespace
