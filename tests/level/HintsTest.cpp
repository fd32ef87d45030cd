/*
 * Tests a level's hints: their prices, what revealing, removing and solving do to the board, and
 * how used hints come back from a save. Each test boots the game, then opens a task with Play.
 * From there some call Common directly on the screen's cells, its tiles and
 * LevelManager::rightAnswerList, which shrinks as letters are revealed. Others tap the popup, a
 * path that also checks and charges coins and notes the hint in LevelManager::infoTosave. A test
 * that resumes a task puts its record in the save after Boot, which creates the data, and before
 * Play, which reads it.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "level/CommonHints.h"
#include "level/HintPopup.h"
#include "level/LetterCase.h"

using level::LevelManager;

namespace {

// Joins the graphemes into one string, so a whole answer list can be compared with a plain
// literal.
std::string U8(const level::Graphemes& s) { return level::LetterCase::Join(s); }

class HintsTest : public LevelTest {};

// The Solve price is solveTaskCost itself. The other two follow from it but not in proportion:
// going from 90 to 150 takes a reveal from 38 to 70.
struct PriceCase {
    int solveTaskCost;
    std::string reveal, remove, solve;
};

class PriceTest : public LevelTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PriceTest, PopupShowsTheThreePrices) {
    Boot([](content::DataManager& d) { d.solveTaskCost = GetParam().solveTaskCost; });
    Play("six");
    WaitForBoard();
    OpenHints();
    EXPECT_EQ(Cost("RevealLetter"), GetParam().reveal);
    EXPECT_EQ(Cost("RemoveLetters"), GetParam().remove);
    EXPECT_EQ(Cost("Solve"), GetParam().solve);
    EXPECT_TRUE(LevelManager::isPaused) << "the popup pauses the level";
    EXPECT_EQ(SoundsNamed("menus"), 1);
}

// "planet" has six letters.
INSTANTIATE_TEST_SUITE_P(Examples, PriceTest,
                         ::testing::Values(PriceCase{90, "38", "50", "90"}, PriceCase{150, "70", "90", "150"}));

// The expected prices sit in LevelManager::hintsCost at 6, 7 and 8, with the bet itself at 9. The
// reward is twice the bet, so 50 pays 100.
struct BetCase {
    int bet, removeOne, removeTwo, secondChance, reward;
};

class BetTest : public LevelTest, public ::testing::WithParamInterface<BetCase> {};

TEST_P(BetTest, BetSetsItsPricesAndDoublesTheReward) {
    Boot();
    Play("six");
    LevelManager::CalculateValuesForHints(GetParam().bet);
    EXPECT_EQ(LevelManager::hintsCost[6], GetParam().removeOne);
    EXPECT_EQ(LevelManager::hintsCost[7], GetParam().removeTwo);
    EXPECT_EQ(LevelManager::hintsCost[8], GetParam().secondChance);
    EXPECT_EQ(LevelManager::hintsCost[9], GetParam().bet);
    EXPECT_EQ(LevelManager::completeLvlCoins, GetParam().reward);
}

INSTANTIATE_TEST_SUITE_P(Examples, BetTest,
                         ::testing::Values(BetCase{50, 18, 32, 22, 100}, BetCase{60, 21, 38, 25, 120},
                                           BetCase{70, 25, 45, 30, 140}, BetCase{80, 29, 52, 35, 160}));

// Twice 2147483647 does not fit an int, so the reward has to be held at the limit instead of
// wrapping to a negative number. The same goes for the lower end, written as -2147483647 - 1
// because 2147483648 is no int literal.
TEST_F(HintsTest, DoubledRewardOfAHugeBetStopsAtTheTopOfTheRange) {
    Boot();
    Play("six");
    LevelManager::CalculateValuesForHints(2147483647);
    EXPECT_EQ(LevelManager::completeLvlCoins, 2147483647);
    LevelManager::CalculateValuesForHints(-2147483647);
    EXPECT_EQ(LevelManager::completeLvlCoins, -2147483647 - 1);
}

// The bet is only in the saved record here and the test never calls CalculateValuesForHints, so
// Play has to work the values out again. They match the 60 row of BetTest: 21 for the first price
// and 120 as the reward.
TEST_F(HintsTest, ResumedBetRestoresItsPricesAndReward) {
    Boot();
    auto record = std::make_shared<content::LevelInfo>("six", 1);
    record->levelBet = 60;
    data->saveInstance()->SetDirectoryState(record);
    Play("six");
    EXPECT_EQ(LevelManager::hintsCost[6], 21);
    EXPECT_EQ(LevelManager::hintsCost[9], 60);
    EXPECT_EQ(LevelManager::completeLvlCoins, 120);
}

// A separator in the answer has no cell of its own. The third call drops it from the front of the
// list and still reveals a letter, which leaves "d" for the one empty cell.
TEST_F(HintsTest, ThirdRevealSkipsTheGap) {
    Boot();
    Play("words");
    WaitForBoard();
    auto& screen = Screen();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Common::RevealLetter(screen.letterFieldsList, screen.letterList, LevelManager::rightAnswerList));
    EXPECT_EQ(Slots(), "ABC.");
    EXPECT_EQ(U8(LevelManager::rightAnswerList), "d");
    // A revealed cell is locked so the player cannot clear it, while a cell still empty must stay
    // open for input.
    for (const auto& field : screen.letterFieldsList) EXPECT_EQ(field->isLocked, !field->isEmpty);
}

TEST_F(HintsTest, TwoSeparatorsBeforeTheFirstPoolLetterRevealNothing) {
    Boot();
    Play("words");
    WaitForBoard();
    auto& screen = Screen();
    // The pool letter that matches comes first: each letter looked at passes one separator.
    level::Letters pool{PoolLetter("A")};
    for (const auto& letter : screen.letterList)
        if (letter.get() != pool.front().get()) pool.push_back(letter);
    level::Graphemes rest{"_", "_", "a", "b"};
    // With as many tiles as separators the pool runs out just as the letters begin. The first
    // tile, A, uses up one "_" and the second tile the other, so "a" is never compared with a tile
    // and the call returns false.
    pool.resize(2);
    EXPECT_FALSE(Common::RevealLetter(screen.letterFieldsList, pool, rest));
    EXPECT_EQ(U8(rest), "ab") << "both separators are used up";
    EXPECT_EQ(Slots(), "....");
}

struct CapCase {
    const char* category;
    int task;
    int pool;        // fullLettersCount
    int reveals;     // letters revealed before the removal
    int wrong;       // wrong letters in the pool
    // The most wrong letters that may still be tapped after the removal.
    int maxDecoys;
};

class RemoveCapTest : public LevelTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(RemoveCapTest, KeepsAtMostTheCapOfWrongLetters) {
    const CapCase& c = GetParam();
    // Which letters go can depend on the random seed, so the cap is checked over twelve boards,
    // each from a fresh boot. It is an upper bound, hence the LE below.
    for (int seed = 1; seed <= 12; ++seed) {
        Boot([&](content::DataManager& d) { d.fullLettersCount = c.pool; }, 1080, 1920, false, seed);
        Play(c.category, c.task);
        WaitForBoard();
        auto& screen = Screen();
        for (int i = 0; i < c.reveals; ++i)
            Common::RevealLetter(screen.letterFieldsList, screen.letterList, LevelManager::rightAnswerList);
        Common::RemoveWrongLetters(screen.letterFieldsList, screen.letterList, LevelManager::rightAnswerList);
        int decoys = 0, wrong = 0;
        for (const auto& letter : screen.letterList) {
            // Wrong tiles are told by their label, so no answer used here may contain one of these
            // five letters. The count runs after the removal, which means a removed tile has to
            // keep its label and lose only its interactable flag.
            std::string l = letter->textField->text;
            bool isWrong = l == "X" || l == "Y" || l == "Z" || l == "Q" || l == "W";
            wrong += isWrong;
            decoys += isWrong && letter->GetComponent<engine::Button>()->interactable;
        }
        // Without this a pool with no wrong letters would pass the cap check for nothing. Both
        // cases give five: 14 tiles less nine answer letters, and 8 less the three of "cat".
        ASSERT_EQ(wrong, c.wrong);
        EXPECT_LE(decoys, c.maxDecoys) << "seed " << seed;
        for (const auto& letter : screen.letterList) {
            std::string l = letter->textField->text;
            // Tiles with an empty label are passed over. Every other tile that is not a wrong
            // letter must stay tappable, or the player could no longer finish the word.
            if (!l.empty() && l != "X" && l != "Y" && l != "Z" && l != "Q" && l != "W") {
                EXPECT_TRUE(letter->GetComponent<engine::Button>()->interactable) << "needed letter " << l;
            }
        }
    }
}

// A nine-letter answer keeps one decoy; "cat" with its first letter revealed
// leaves two characters, which keep up to three.
INSTANTIATE_TEST_SUITE_P(Caps, RemoveCapTest,
                         ::testing::Values(CapCase{"six", 2, 14, 0, 5, 1}, CapCase{"words", 2, 8, 1, 5, 3}));

// Follows one purse through a whole task: two reveals at 38, a solve at 90, then the reward of 20
// for completing it. Solve fills only the cells the reveals left empty, and completion must not
// wait for a later frame once the popup has closed.
TEST_F(HintsTest, PopupHintsChargeRecordAndSolveCompletesWhenClosed) {
    Boot(NoWinPopup);
    Play("six");
    WaitForBoard();
    const int start = data->coins;
    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/RevealLetter"));
    EXPECT_FALSE(driver->IsActive("Canvas/HintPopup")) << "a used hint closes the popup";
    EXPECT_EQ(data->coins, start - 38);
    EXPECT_EQ(LevelManager::infoTosave->lettersOppened, 1);
    EXPECT_EQ(driver->TextAt("Canvas/TopBar/Coins/Text"), std::to_string(start - 38));
    OpenHints();
    driver->Tap("Canvas/HintPopup/Panel/RevealLetter");
    EXPECT_EQ(Slots(), "PL....");
    EXPECT_EQ(LevelManager::infoTosave->lettersOppened, 2);

    OpenHints();
    driver->Tap("Canvas/HintPopup/Panel/Solve");
    EXPECT_EQ(Slots(), "PLANET");
    for (const auto& field : Screen().letterFieldsList) EXPECT_TRUE(field->isLocked);
    EXPECT_TRUE(level::UIManager::levelCompleted) << "completed in the frame the popup closed";
    driver->Frames(3);
    // The three frames above let the level move on, so infoTosave now describes task 2.
    EXPECT_EQ(LevelManager::infoTosave->currentLevel, 2) << "the next task is playing";
    EXPECT_EQ(data->coins, start - 38 - 38 - 90 + 20);
}

// The removal is remembered in the task's record. The button is looked at after the popup is
// opened again, and the tap on it must leave the coins as they were.
TEST_F(HintsTest, RemovingLettersTwiceIsImpossible) {
    Boot();
    Play("six");
    WaitForBoard();
    OpenHints();
    driver->Tap("Canvas/HintPopup/Panel/RemoveLetters");
    EXPECT_TRUE(LevelManager::infoTosave->isLettersRemoved);
    OpenHints();
    auto* button = driver->Find("Canvas/HintPopup/Panel/RemoveLetters")->GetComponent<engine::Button>();
    EXPECT_FALSE(button->interactable);
    const int coins = data->coins;
    driver->Tap("Canvas/HintPopup/Panel/RemoveLetters");
    EXPECT_EQ(data->coins, coins);
}

struct CoinsCase {
    int coins;
    bool allowed;
};

class CoinCheckTest : public LevelTest, public ::testing::WithParamInterface<CoinsCase> {};

// A reveal costs 38, so 38 coins buy it and leave 0, while 37 are refused: no coin is taken, no
// cell is filled and the wrong sound plays once.
TEST_P(CoinCheckTest, ExactlyEnoughIsEnough) {
    Boot([](content::DataManager& d) { d.startCoins = GetParam().coins; });
    Play("six");
    WaitForBoard();
    OpenHints();
    driver->Tap("Canvas/HintPopup/Panel/RevealLetter");
    if (GetParam().allowed) {
        EXPECT_EQ(data->coins, GetParam().coins - 38);
        EXPECT_EQ(Slots(), "P.....");
        EXPECT_EQ(SoundsNamed("wrong"), 0);
    } else {
        EXPECT_EQ(data->coins, GetParam().coins);
        EXPECT_EQ(Slots(), "......");
        EXPECT_EQ(SoundsNamed("wrong"), 1);
        EXPECT_TRUE(driver->IsActive("Canvas/HintPopup")) << "nothing applied, the popup stays";
    }
}

INSTANTIATE_TEST_SUITE_P(Balances, CoinCheckTest, ::testing::Values(CoinsCase{38, true}, CoinsCase{37, false}));

// Both hints are applied again on load without being bought. P and L are already in their cells,
// so A, N, E and T are the letters that have to survive the repeated removal.
TEST_F(HintsTest, ResumedTaskShowsItsSavedHints) {
    Boot();
    auto record = std::make_shared<content::LevelInfo>("six", 1);
    record->lettersOppened = 2;
    record->isLettersRemoved = true;
    data->saveInstance()->SetDirectoryState(record);
    Play("six");
    WaitForBoard();
    EXPECT_EQ(Slots(), "PL....");
    for (const auto& letter : Screen().letterList) {
        std::string l = letter->textField->text;
        if (l == "A" || l == "N" || l == "E" || l == "T") {
            EXPECT_TRUE(letter->GetComponent<engine::Button>()->interactable);
        }
    }
    OpenHints();
    EXPECT_FALSE(driver->Find("Canvas/HintPopup/Panel/RemoveLetters")->GetComponent<engine::Button>()->interactable);
}

// A hand-made save claiming every letter, or many times more: the level still
// starts, without looping for ever, and reveals all but the last letter, so the
// player still has the task to finish.
TEST_F(HintsTest, RevealedLettersBeyondTheAnswerAreHeldToIt) {
    // 6 is the smallest count that is too high for "planet", and 2147483647 would keep a loop that
    // trusts the number running for a very long time.
    for (int32_t claimed : {6, 2147483647}) {
        Boot();
        auto record = std::make_shared<content::LevelInfo>("six", 1);
        record->lettersOppened = claimed;
        data->saveInstance()->SetDirectoryState(record);
        // Capturing starts before Play because the warning is written while the level loads.
        engine::LogCapture log;
        Play("six");
        driver->Seconds(1.2f);
        EXPECT_EQ(Slots(), "PLANE.") << claimed;
        // Play corrects the record it was given, so the shared pointer held here sees 5 and the
        // wrong count is not carried on.
        EXPECT_EQ(record->lettersOppened, 5);
        EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "six: lettersOppened " + std::to_string(claimed) +
                                                                  " is not less than the answer's 6 letters; 5 is used"));
        EXPECT_FALSE(level::UIManager::levelCompleted) << claimed;
    }
}

// The hints button does nothing until the board stands. After that both Escape and the Close
// button shut the popup, and closing must also lift the pause it set.
TEST_F(HintsTest, EscapeClosesThePopupAndHintsWaitForTheBoard) {
    Boot();
    Play("six");
    driver->Tap("Canvas/TopBar/HintsButton");
    EXPECT_FALSE(driver->IsActive("Canvas/HintPopup")) << "the board is still appearing";
    WaitForBoard();
    OpenHints();
    driver->Key("escape");
    EXPECT_FALSE(driver->IsActive("Canvas/HintPopup"));
    EXPECT_FALSE(LevelManager::isPaused);
    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/Close"));
    EXPECT_FALSE(driver->IsActive("Canvas/HintPopup"));
}

// Tiles are matched by identity and not by label. P, L and A go in, then no tile matches "n", so
// the solve has to give up with a warning instead of trying for ever. The letters not placed stay
// in the list.
TEST_F(HintsTest, SolveStopsWhenNoLetterCanMatch) {
    Boot();
    Play("six");
    WaitForBoard();
    auto& screen = Screen();
    // A tile that no longer stands for the answer's grapheme, however it looks.
    PoolLetter("N")->identity = "ñ";
    Common::SolveTask(screen.letterFieldsList, screen.letterList, LevelManager::rightAnswerList);
    EXPECT_EQ(Slots(), "PLA...");
    EXPECT_EQ(U8(LevelManager::rightAnswerList), "net");
    EXPECT_TRUE(driver->Logs().Contains(engine::Log::Level::Warning, "Solve stopped"));
}

TEST_F(HintsTest, ChangeColorTwiceIsWhiteAgain) {
    Boot();
    Play("six");
    auto* button = driver->Find("Canvas/Clean/Delete")->GetComponent<engine::Button>();
    auto* image = button->GetComponent<engine::Image>();
    // ChangeColor switches between two colours depending on the present one, so the test starts
    // from a known white.
    image->color = engine::Color::White();
    Common::ChangeColor(button);
    EXPECT_EQ(image->color, engine::Color(1, 0.5f, 0.5f, 1));
    Common::ChangeColor(button);
    EXPECT_EQ(image->color, engine::Color::White());
}

}  // namespace
