/*
 * Plays the mode in which the player stakes coins and picks one of up to four answers, and checks
 * coins, hint prices, saved state and button animations. A test boots the level with adjusted data
 * and perhaps a saved task, places a bet, waits until the answers have appeared, then picks one or
 * buys a hint. Results arrive in stages: the clicked button reacts within a frame, while the
 * payout needs a few seconds of game time. LevelManager's statics carry the stake and reward
 * between the screen, the hints and the save.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "level/HintPopup.h"
#include "modes/BetBox.h"
#include "modes/ChoseAnAnswerBox.h"
#include "modes/ChoseAnAnswerManager.h"
#include "tests/level/LevelFixture.h"

using level::HintSlot;
using level::LevelManager;
using modes::ChoseAnAnswerManager;

namespace {

// The fixture's "quiz" task: "paris" among "rome", "oslo" and "bern"; the
// build's stakes are the defaults 50, 60, 70 and 80.
class ChoiceModeTest : public LevelTest {
protected:
    // The win popup is switched off before the test's own tweak runs, so a test that passes its
    // own tweak need not repeat it. A saved task must be stored after Boot, which creates the
    // data, and before Play, which resumes from it.
    void Start(const Settings& tweak = NoWinPopup, std::shared_ptr<content::LevelInfo> saved = nullptr) {
        Boot([tweak](content::DataManager& d) {
            d.withoutWinPopup = true;
            if (tweak) tweak(d);
        });
        // Entries under these names let the tests count the sounds of a right and a wrong pick.
        for (const char* name : {"trill", "error"})
            sound::MusicManager::instance()->soundsBag[name] = std::make_shared<engine::AudioClip>(engine::AudioClip{name, ""});
        if (saved) data->saveInstance()->SetDirectoryState(saved);
        Play("quiz");
    }

    // The cast gives null when the level runs another mode's presenter, which the check reports.
    ChoseAnAnswerManager& Presenter() {
        auto* p = dynamic_cast<ChoseAnAnswerManager*>(Screen().presenter.get());
        EXPECT_NE(p, nullptr);
        return *p;
    }

    // Looks the box up anew on each call, since it goes away once a bet is confirmed. The label is
    // matched by its text, and the button sits on the label's parent. Null means that the box is
    // closed or has no such stake.
    engine::Button* BetButton(int stake) {
        modes::BetBox* box = Presenter().OpenBetBox();
        if (!box) return nullptr;
        for (const auto& label : box->buttons)
            if (label && label->text == std::to_string(stake)) return label->gameObject()->parent()->GetComponent<engine::Button>();
        return nullptr;
    }

    // Chooses the stake and confirms it. No frame runs afterwards, so a caller that looks at the
    // box must run one first.
    void Bet(int stake) {
        ASSERT_NE(BetButton(stake), nullptr) << stake;
        TapObject(BetButton(stake));
        TapObject(Presenter().OpenBetBox()->betBut.get());
    }

    // Lets every answer appear (each waits up to 0.45 s).
    void WaitForAnswers() {
        // Picks and flags make sense only once the answers are ready, so tests call this between
        // the bet and the first pick.
        ASSERT_TRUE(driver->RunUntil([&] { return Presenter().AnswersReady(); }, 4));
        driver->Frames(2);
    }

    // Expects the label as shown, in capitals: the task's "paris" is found as "PARIS".
    engine::Button* Answer(const std::string& label) {
        modes::ChoseAnAnswerBox* box = Presenter().AnswerBox();
        if (!box) return nullptr;
        for (const auto& text : box->buttons)
            if (text && text->text == label) return text->gameObject()->parent()->GetComponent<engine::Button>();
        return nullptr;
    }

    // Buttons that are hidden, themselves or through a parent, are left out. The list is sorted so
    // that comparisons do not depend on the order on screen. The answer box must be open.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (const auto& text : Presenter().AnswerBox()->buttons)
            if (text && text->gameObject()->parent()->activeInHierarchy()) out.push_back(text->text);
        std::sort(out.begin(), out.end());
        return out;
    }

    // Also gives false when the answer is not on the box, so it tells "not flagged" and "not
    // there" apart only together with Answer.
    bool Flag(const std::string& answer, const char* flag) {
        engine::Button* b = Answer(answer);
        return b && b->GetComponent<engine::Animator>()->GetBool(flag);
    }

    // Runs a single frame, enough for the button's own reaction; tests that check the payout wait
    // longer themselves.
    void Pick(const std::string& answer) {
        ASSERT_NE(Answer(answer), nullptr) << answer;
        TapObject(Answer(answer));
        driver->Frames(1);
    }

    // Buys a hint of the popup with its first, second or third button.
    void BuyHint(const char* button) {
        // The popup's buttons keep their names from the ordinary levels. Here RevealLetter hides
        // one wrong answer and Solve buys the second chance.
        OpenHints();
        ASSERT_TRUE(driver->Tap(std::string("Canvas/HintPopup/Panel/") + button));
        driver->Frames(1);
    }
};

TEST_F(ChoiceModeTest, ChoosingSixtyThenEightyStakesEightyAndPricesTheHintsFromIt) {
    Start();
    const int coins = data->coins;
    // Choosing charges nothing, and the later choice replaces the earlier one: the test ends 80
    // coins down, not 140.
    TapObject(BetButton(60));
    TapObject(BetButton(80));
    const engine::Color selected(1, 0.5f, 0.5f, 1);
    EXPECT_EQ(BetButton(80)->GetComponent<engine::Image>()->color, selected);
    EXPECT_EQ(BetButton(60)->GetComponent<engine::Image>()->color, engine::Color::White());
    // The price follows the new stake. At a stake of 60 the same hint costs 21, as the resumed
    // task below shows.
    EXPECT_EQ(LevelManager::Cost(HintSlot::RemoveOne), 29);
    EXPECT_EQ(LevelManager::Cost(HintSlot::RemoveTwo), 52);
    EXPECT_EQ(LevelManager::Cost(HintSlot::SecondChance), 35);

    TapObject(Presenter().OpenBetBox()->betBut.get());
    driver->Frames(1);
    EXPECT_EQ(Presenter().OpenBetBox(), nullptr);
    EXPECT_EQ(data->coins, coins - 80);
    EXPECT_EQ(LevelManager::infoTosave->levelBet, 80);
    // The prize is twice the stake: 2 * 80 = 160.
    EXPECT_EQ(LevelManager::completeLvlCoins, 160);
    WaitForAnswers();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"BERN", "OSLO", "PARIS", "ROME"}));
}

TEST_F(ChoiceModeTest, ConfirmingWithoutABetOrWithTooFewCoinsKeepsTheBoxOpen) {
    // 70 coins fall short of the 80 staked below, so confirming must fail.
    Start([](content::DataManager& d) { d.startCoins = 70; });
    TapObject(Presenter().OpenBetBox()->betBut.get());
    driver->Frames(1);
    EXPECT_NE(Presenter().OpenBetBox(), nullptr) << "no bet chosen";
    // Forgets the sounds of the first, betless confirmation, so the count below belongs to the bet
    // that is too high.
    engine::AudioDevice::ClearPlayed();
    Bet(80);
    driver->Frames(1);
    EXPECT_NE(Presenter().OpenBetBox(), nullptr);
    EXPECT_EQ(SoundsNamed("wrong"), 1);
    EXPECT_EQ(data->coins, 70);
    // A stake of 0 in the save means that no bet was made, so a resumed task would ask for one
    // again.
    EXPECT_EQ(LevelManager::infoTosave->levelBet, 0);
}

TEST_F(ChoiceModeTest, AResumedTaskAfterItsBetShowsNoBoxAndChargesNothing) {
    auto saved = std::make_shared<content::LevelInfo>("quiz", 1);
    // A stake already in the save is what skips the bet box; hint prices and the prize of 2 * 60 =
    // 120 are worked out from it again.
    saved->levelBet = 60;
    saved->disclosedAnswers = {"OSLO"};
    Start(NoWinPopup, saved);
    const int coins = data->coins;
    EXPECT_EQ(Presenter().OpenBetBox(), nullptr);
    WaitForAnswers();
    EXPECT_EQ(data->coins, coins);
    EXPECT_EQ(LevelManager::Cost(HintSlot::RemoveOne), 21);
    EXPECT_EQ(LevelManager::completeLvlCoins, 120);
    // An answer removed by a hint in the earlier session is hidden again and cannot be tapped,
    // while the others are untouched.
    EXPECT_TRUE(Flag("OSLO", "WrongHide"));
    EXPECT_FALSE(Answer("OSLO")->interactable);
    EXPECT_FALSE(Flag("ROME", "WrongHide"));
}

TEST_F(ChoiceModeTest, ARightPickPaysTwiceTheBet) {
    Start();
    const int coins = data->coins;
    Bet(50);
    WaitForAnswers();
    Pick("PARIS");
    EXPECT_TRUE(Flag("PARIS", "ClickedRight"));
    driver->Seconds(2.5f);
    // The stake left at the bet and the prize is twice that, so the player gains 50 in the end.
    EXPECT_EQ(data->coins, coins - 50 + 100);
    EXPECT_EQ(SoundsNamed("trill"), 1);
}

TEST_F(ChoiceModeTest, WithTheChanceTheFirstWrongPickIsRecordedAndTheSecondLoses) {
    Start();
    const int coins = data->coins;
    Bet(50);
    WaitForAnswers();
    BuyHint("Solve");
    EXPECT_TRUE(LevelManager::infoTosave->chanseUsed);
    // Wrong answers carry this flag while the second chance is armed; the first wrong pick clears
    // it.
    EXPECT_TRUE(Flag("ROME", "isLoop"));
    // The second chance costs 22 at a stake of 50, so 72 coins are gone by now.
    EXPECT_EQ(data->coins, coins - 50 - 22);

    Pick("ROME");
    EXPECT_TRUE(Flag("ROME", "ClickedFalse"));
    EXPECT_FALSE(Flag("OSLO", "isLoop"));
    EXPECT_EQ(LevelManager::infoTosave->disclosedAnswers, std::vector<std::string>{"ROME"});
    EXPECT_EQ(data->coins, coins - 50 - 22) << "the spent chance is not charged again";
    // The task goes on after the first mistake, so the level must not stay paused.
    EXPECT_FALSE(LevelManager::isPaused);
    // The error sound comes with a delay, not on the frame of the pick.
    driver->Seconds(1.1f);
    EXPECT_EQ(SoundsNamed("error"), 1);

    Pick("OSLO");
    driver->Seconds(1.5f);
    // With the chance spent, the second mistake ends the task and the right answer is revealed.
    EXPECT_TRUE(Flag("PARIS", "Right"));
    driver->Seconds(1.0f);
    EXPECT_EQ(data->coins, coins - 50 - 22) << "a lost task pays nothing";
}

TEST_F(ChoiceModeTest, ARightPickWithTheChanceUnspentPaysItBack) {
    Start();
    const int coins = data->coins;
    Bet(50);
    WaitForAnswers();
    BuyHint("Solve");
    Pick("PARIS");
    // The price of the unused chance is added to the prize: 2 * 50 + 22 = 122. After paying 50 and
    // 22 the player is 50 up, the same as without the hint.
    EXPECT_EQ(LevelManager::completeLvlCoins, 100 + 22);
    driver->Seconds(2.5f);
    EXPECT_EQ(data->coins, coins - 50 - 22 + 122);
}

TEST_F(ChoiceModeTest, ALossWithDeductionCreditsMinusTwiceTheBet) {
    Start([](content::DataManager& d) { d.deductCoinsWhenWrong = true; });
    const int coins = data->coins;
    Bet(50);
    WaitForAnswers();
    Pick("BERN");
    // The deduction is credited as a negative prize on top of the stake already paid, so a lost
    // bet of 50 costs 150 in all.
    EXPECT_EQ(LevelManager::completeLvlCoins, -100);
    driver->Seconds(2.5f);
    EXPECT_EQ(data->coins, coins - 50 - 100);
}

TEST_F(ChoiceModeTest, WithoutBetsThePricesFollowTheOrdinaryRewardAndNothingIsStaked) {
    Start([](content::DataManager& d) { d.withoutBets = true; });
    const int coins = data->coins;
    EXPECT_EQ(Presenter().OpenBetBox(), nullptr);
    WaitForAnswers();
    EXPECT_EQ(data->coins, coins);
    // Without bets the ordinary reward of 20 takes the stake's place for the hint prices. It is
    // not charged, and a right pick pays it once, not doubled.
    EXPECT_EQ(LevelManager::infoTosave->levelBet, 20);
    EXPECT_EQ(LevelManager::Cost(HintSlot::RemoveOne), 7);
    EXPECT_EQ(LevelManager::Cost(HintSlot::RemoveTwo), 13);
    EXPECT_EQ(LevelManager::Cost(HintSlot::SecondChance), 8);
    Pick("PARIS");
    driver->Seconds(2.5f);
    EXPECT_EQ(data->coins, coins + 20);
}

TEST_F(ChoiceModeTest, HidingAnswersFollowsThePopupsOfferRules) {
    Start();
    Bet(70);
    WaitForAnswers();
    BuyHint("RevealLetter");
    ASSERT_EQ(LevelManager::infoTosave->disclosedAnswers.size(), 1u);
    // Which wrong answer goes is not fixed, so the test reads it from the save.
    const std::string hidden = LevelManager::infoTosave->disclosedAnswers[0];
    EXPECT_NE(hidden, "PARIS");
    EXPECT_TRUE(Flag(hidden, "WrongHide"));
    OpenHints();
    auto interactable = [&](const char* name) {
        return driver->Find(std::string("Canvas/HintPopup/Panel/") + name)->GetComponent<engine::Button>()->interactable;
    };
    // One of the three wrong answers is gone and two are left. Removing one more is still on
    // offer, but removing two would leave only the right one, and the second chance is closed as
    // well.
    EXPECT_TRUE(interactable("RevealLetter"));
    EXPECT_FALSE(interactable("RemoveLetters"));
    EXPECT_FALSE(interactable("Solve"));
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/RevealLetter"));
    driver->Frames(1);
    EXPECT_EQ(LevelManager::infoTosave->disclosedAnswers.size(), 2u);
    EXPECT_FALSE(Flag("PARIS", "WrongHide"));
}

TEST_F(ChoiceModeTest, AResumedSpentChanceMarksTheWrongPickAndIsNotArmedAgain) {
    auto saved = std::make_shared<content::LevelInfo>("quiz", 1);
    saved->levelBet = 50;
    saved->chanseUsed = true;
    saved->disclosedAnswers = {"ROME"};
    Start(NoWinPopup, saved);
    WaitForAnswers();
    // A wrong pick from the earlier session is marked as such, unlike an answer removed by a hint,
    // which gets WrongHide. As the chance is spent, the next mistake loses.
    EXPECT_TRUE(Flag("ROME", "WrongOnStart"));
    EXPECT_FALSE(Flag("OSLO", "isLoop"));
    Pick("OSLO");
    driver->Seconds(1.5f);
    EXPECT_TRUE(Flag("PARIS", "Right"));
}

TEST_F(ChoiceModeTest, KeysPickTheBetConfirmWithEnterAndPickAnswersInScreenOrder) {
    Start();
    const int coins = data->coins;
    // Number keys count from 1 in the order of the stakes, so "2" chooses 60 out of 50, 60, 70 and
    // 80.
    driver->Key("2");
    driver->Key("return");
    driver->Frames(1);
    EXPECT_EQ(data->coins, coins - 60);
    WaitForAnswers();
    modes::ChoseAnAnswerBox* box = Presenter().AnswerBox();
    // The right answer's place varies, so it is looked up among the four buttons; index 2, for
    // instance, is picked with the key "3".
    int rightAt = 0;
    for (int i = 0; i < 4; ++i)
        if (box->buttons[static_cast<size_t>(i)]->text == "PARIS") rightAt = i;
    driver->Key(std::to_string(rightAt + 1));
    driver->Frames(1);
    EXPECT_TRUE(Flag("PARIS", "ClickedRight"));
}

// The bet and answer boxes are the level itself: the back key opens the level's
// menu over them, as on any bare level, and a second press closes it again.
TEST_F(ChoiceModeTest, EscapeOnTheBetAndOnTheAnswersOpensTheLevelMenu) {
    Start();
    driver->Frames(2);
    ASSERT_NE(Presenter().OpenBetBox(), nullptr);
    driver->Key("escape");
    driver->Frames(2);
    EXPECT_TRUE(driver->IsActive("Canvas/MenuPopup")) << "on the bet";
    // The menu has to be closed again before the bet can go on beneath it.
    driver->Key("escape");
    driver->Frames(2);
    EXPECT_FALSE(driver->IsActive("Canvas/MenuPopup"));
    Bet(60);
    WaitForAnswers();
    driver->Key("escape");
    driver->Frames(2);
    EXPECT_TRUE(driver->IsActive("Canvas/MenuPopup")) << "on the answers";
}

// The wrong answers given to the task, and how many buttons should then show, the right answer
// included.
struct CountCase {
    std::vector<std::string> wrong;
    size_t shown;
};

class AnswerCountTest : public ChoiceModeTest, public ::testing::WithParamInterface<CountCase> {};

// The box has four buttons: fewer answers leave the rest hidden, more are cut
// to four and the right answer is always among them.
TEST_P(AnswerCountTest, TheBoxShowsTheAnswersItHas) {
    const CountCase& c = GetParam();
    // Changes only the first quiz task, before the level reads it, and turns bets off so that the
    // answers come up without a stake.
    Start([c](content::DataManager& d) {
        d.withoutBets = true;
        for (auto& category : d.levelsData)
            if (category.name == "quiz") category.Levels[0].wrongAnswers = c.wrong;
    });
    WaitForAnswers();
    std::vector<std::string> shown = Shown();
    EXPECT_EQ(shown.size(), c.shown);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "PARIS"), shown.end());
    for (const std::string& s : shown) EXPECT_FALSE(s.empty());
}

// The right answer adds one to the wrong ones: none gives 1 button and one gives 2, while six
// would make 7 and are cut to 4.
INSTANTIATE_TEST_SUITE_P(Counts, AnswerCountTest,
                         ::testing::Values(CountCase{{}, 1}, CountCase{{"rome"}, 2}, CountCase{{"rome", "", "bern"}, 3},
                                           CountCase{{"rome", "oslo", "bern", "kyiv", "riga", "lima"}, 4}));

}  // namespace
