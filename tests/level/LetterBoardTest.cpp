/*
 * Plays the level's letter board as a player would, with taps, typed keys and drags, and checks
 * the slots, the pool, the sounds and the move to the next task. Each test first calls Boot, which
 * creates the driver and the data object, and then Play, which loads the level scene with them.
 * Tests that expect input to count also call WaitForBoard, because the board is paused while the
 * pool appears. Results are read from static LevelManager state and from the sounds recorded since
 * Boot or the last ClearPlayed, so counts depend on what ran before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "level/CommonHints.h"
#include "level/LetterCase.h"

using engine::GameObject;
using engine::Rect;
using level::LevelManager;

namespace {

std::string U8(const level::Graphemes& s) { return level::LetterCase::Join(s); }

class LetterBoardTest : public LevelTest {};

TEST_F(LetterBoardTest, TwoTwoLetterWordsMakeFiveSlotObjectsWithAGap) {
    Boot();
    Play("words");
    GameObject* answer = driver->Find("Canvas/Answer");
    ASSERT_NE(answer, nullptr);
    // "ab cd" gives 2 + 1 + 2 = 5 children: the gap has its own object at index 2, so it takes up
    // space in the row.
    ASSERT_EQ(answer->childCount(), 5);
    EXPECT_FALSE(answer->GetChild(2)->GetComponent<engine::Image>()->enabled()) << "the gap is invisible";
    EXPECT_TRUE(answer->GetChild(1)->GetComponent<engine::Image>()->enabled());
    // The gap has no entry here, so an index into letterFieldsList counts letters only: "c" is
    // field 2 but child 3.
    EXPECT_EQ(Screen().letterFieldsList.size(), 4u);
    EXPECT_EQ(U8(LevelManager::rightAnswerNoSpaces), "abcd");

    ASSERT_EQ(Screen().letterList.size(), 10u);
    std::string pool;
    for (const auto& letter : Screen().letterList) pool += letter->textField->text;
    // The pool is searched without regard to position; four of its ten letters spell the answer
    // and six are fillers.
    for (char c : std::string("ABCD")) EXPECT_NE(pool.find(c), std::string::npos) << c;
    for (char c : pool) EXPECT_TRUE(c >= 'A' && c <= 'Z') << "labels are upper case: " << pool;
}

// A right-to-left answer keeps its cells in reading order and places them from
// the right: the first letter is typed, revealed and shown first, at the right.
TEST_F(LetterBoardTest, RightToLeftPlacesAShortAnswerFromTheRight) {
    // NoWinPopup is needed for the last check: solving must lead straight to task 2 with no popup
    // to dismiss.
    Boot([](content::DataManager& d) {
        d.rightToLeftWords = true;
        NoWinPopup(d);
    });
    Play("words");
    EXPECT_EQ(U8(LevelManager::rightAnswerNoSpaces), "abcd");
    EXPECT_EQ(U8(LevelManager::rightAnswerList), "ab cd");
    GameObject* answer = driver->Find("Canvas/Answer");
    ASSERT_EQ(answer->childCount(), 5);
    // The object made first (for "a") stands last, at the right.
    EXPECT_EQ(answer->GetChild(4)->GetComponent<level::LetterField>(), Screen().letterFieldsList.front().get());
    WaitForBoard();
    driver->Frames(2);
    auto x = [](level::LetterField* f) { return engine::RectTransformUtility::ScreenRect(f->gameObject()).x; };
    EXPECT_GT(x(Screen().letterFieldsList.front().get()), x(Screen().letterFieldsList.back().get()));

    // Typed in reading order the answer is right.
    for (const char* l : {"A", "B", "C", "D"}) TapObject(PoolLetter(l));
    // Slots() reads letterFieldsList, not the screen from left to right, so the text is "ABCD"
    // although "A" stands at the right.
    EXPECT_EQ(Slots(), "ABCD");
    driver->Frames(3);
    EXPECT_EQ(LevelManager::infoTosave->currentLevel, 2) << "solved: the next task is playing";
}

TEST_F(LetterBoardTest, RightToLeftLongAnswerStartsAtTheUpperRight) {
    Boot([](content::DataManager& d) { d.rightToLeftWords = true; });
    Play("long");
    GameObject* answer = driver->Find("Canvas/Answer");
    ASSERT_EQ(answer->childCount(), 20);
    // The cells stay in reading order; the grid lays its rows from the right, line 1 on top.
    EXPECT_EQ(U8(LevelManager::rightAnswerList).substr(0, 4), "aaaa");
    // Unlike the short answer, whose first field is the last child, here the first field is child
    // 0: the mirroring comes from the layout and not from the order of the children.
    EXPECT_EQ(answer->GetChild(0)->GetComponent<level::LetterField>(), Screen().letterFieldsList.front().get());
    WaitForBoard();
    driver->Frames(2);
    const Rect first = engine::RectTransformUtility::ScreenRect(Screen().letterFieldsList.front()->gameObject());
    const Rect last = engine::RectTransformUtility::ScreenRect(Screen().letterFieldsList.back()->gameObject());
    EXPECT_GT(first.x, last.x);
    EXPECT_GT(first.y, last.y) << "line 1 on top (screen rectangles count y upwards)";
}

TEST_F(LetterBoardTest, TapsWhilePoolAppearsAreIgnored) {
    Boot();
    Play("words");
    EXPECT_TRUE(LevelManager::isPaused);
    level::Letter* a = Screen().letterList.front();
    // OnClick is called directly, so the tap cannot be lost by missing the button; it has to be
    // refused because the board is paused.
    a->OnClick();
    driver->Seconds(0.3f);
    a->OnClick();
    EXPECT_EQ(Slots(), "....");
    EXPECT_EQ(SoundsNamed("blup"), 0);
    // 0.3 s + 0.5 s = 0.8 s, just past the 10 * 0.03 + 0.4 = 0.7 s that the pool of ten takes; the
    // second click at 0.3 s still fell inside the pause.
    driver->Seconds(0.5f);
    EXPECT_FALSE(LevelManager::isPaused) << "0.03 s per letter and 0.4 s: 0.7 s for ten";
}

TEST_F(LetterBoardTest, FullBoardTapChangesNothingAndIsSilent) {
    Boot();
    Play("words");
    WaitForBoard();
    // The fixture's pool must offer an "X" filler, or PoolLetter reports a failure.
    for (const char* l : {"A", "B", "C", "X"}) TapObject(PoolLetter(l));
    EXPECT_EQ(Slots(), "ABCX");
    EXPECT_EQ(SoundsNamed("blup"), 4);
    level::Letter* more = PoolLetter("D");
    TapObject(more);
    EXPECT_EQ(Slots(), "ABCX");
    EXPECT_EQ(SoundsNamed("blup"), 4);
    // The refused letter is not used up: it stays tappable and can be placed once a slot is free.
    EXPECT_TRUE(more->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(level::UIManager::levelCompleted) << "a wrong full answer stays in place";
    EXPECT_EQ(SoundsNamed("delete"), 0);
    EXPECT_EQ(LevelManager::lastEducationRequest, content::ElementType::education_hints);
    EXPECT_GT(LevelManager::educationRequests, 0);
}

TEST_F(LetterBoardTest, DeleteTwiceTakesBackThirdThenSecond) {
    Boot();
    Play("words");
    WaitForBoard();
    // The letters are kept in variables because PoolLetter skips those already placed and could
    // not find them again for the checks below.
    level::Letter* a = PoolLetter("A");
    TapObject(a);
    level::Letter* b = PoolLetter("B");
    TapObject(b);
    level::Letter* c = PoolLetter("C");
    TapObject(c);
    ASSERT_EQ(Slots(), "ABC.");
    ASSERT_TRUE(driver->Tap("Canvas/Clean/Delete"));
    EXPECT_EQ(Slots(), "AB..");
    EXPECT_TRUE(c->GetComponent<engine::Button>()->interactable);
    // The key does the same as the Delete button: it takes back the last placed letter, gives it
    // back to the pool and plays one sound.
    driver->Key("backspace");
    EXPECT_EQ(Slots(), "A...");
    EXPECT_TRUE(b->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(a->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(SoundsNamed("delete"), 2);
}

TEST_F(LetterBoardTest, RevealThenDeleteLeavesTheRevealedLetter) {
    Boot();
    Play("words");
    WaitForBoard();
    // The hint fills the first slot with "A", which from then on counts as revealed and not as
    // placed by the player.
    Common::RevealLetter(Screen().letterFieldsList, Screen().letterList, LevelManager::rightAnswerList);
    ASSERT_EQ(Slots(), "A...");
    TapObject(PoolLetter("B"));
    ASSERT_EQ(Slots(), "AB..");
    driver->Tap("Canvas/Clean/Delete");
    EXPECT_EQ(Slots(), "A...");
    driver->Tap("Canvas/Clean/Delete");
    EXPECT_EQ(Slots(), "A...");
    // The first press removed "B" with a sound; at the second only the revealed "A" is left, so
    // there is nothing to take back and the count stays at 1.
    EXPECT_EQ(SoundsNamed("delete"), 1) << "the second press does nothing";
}

TEST_F(LetterBoardTest, ClearAllSoundsAlwaysAndKeepsRevealedLetters) {
    Boot();
    Play("words");
    WaitForBoard();
    // The board is still empty here, yet Clear sounds, whereas Delete is silent when it has
    // nothing to remove.
    driver->Tap("Canvas/Clean/Clear");
    EXPECT_EQ(SoundsNamed("delete"), 1);
    Common::RevealLetter(Screen().letterFieldsList, Screen().letterList, LevelManager::rightAnswerList);
    TapObject(PoolLetter("B"));
    TapObject(PoolLetter("C"));
    driver->Tap("Canvas/Clean/Clear");
    EXPECT_EQ(Slots(), "A...");
    // One sound came from the empty board and one from removing "B" and "C" together: the sound is
    // per press, not per letter.
    EXPECT_EQ(SoundsNamed("delete"), 2);
}

struct SwipeCase {
    // Horizontal drag length in screen pixels; a negative value drags to the left.
    float distance;
    bool clears;
};

class SwipeTest : public LevelTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, ClearsOnlyBeyondTwoHundredUnitsAndOncePerDrag) {
    Boot([](content::DataManager& d) { d.removeCleaningButtons = true; });
    Play("words");
    WaitForBoard();
    EXPECT_FALSE(driver->IsActive("Canvas/Clean")) << "the cleaning buttons are hidden";
    TapObject(PoolLetter("A"));
    TapObject(PoolLetter("B"));
    // Forgets the sounds of the taps, so that the counts below belong to the drag alone.
    engine::AudioDevice::ClearPlayed();
    engine::Vector2 centre = engine::RectTransformUtility::ScreenRect(Screen().letterFieldsList[0]->gameObject()).center();
    // Whole pixels, so that the distance is exactly what the case says.
    engine::Vector2 from{std::round(centre.x), std::round(centre.y)};
    float far = GetParam().distance;
    driver->Drag(from, {from.x + far, from.y}, 4);
    EXPECT_EQ(Slots(), GetParam().clears ? "...." : "AB..");
    EXPECT_EQ(SoundsNamed("delete"), GetParam().clears ? 1 : 0);

    // Going on much further in one drag clears no more than once.
    if (GetParam().clears) {
        // The first drag emptied the board and made "A" tappable again, so it can be placed once
        // more to give this drag something to clear.
        TapObject(PoolLetter("A"));
        engine::AudioDevice::ClearPlayed();
        // 3 * 201 = 603 exceeds three times the 200 limit, so a drag that began measuring afresh
        // after each clear would sound three times.
        driver->Drag(from, {from.x + far * 3, from.y}, 12);
        EXPECT_EQ(SoundsNamed("delete"), 1);
    }
}

// The limit itself is excluded: 200 keeps "AB..", 201 clears, and -201 shows that the direction
// does not matter.
INSTANTIATE_TEST_SUITE_P(Distances, SwipeTest,
                         ::testing::Values(SwipeCase{200, false}, SwipeCase{201, true}, SwipeCase{-201, true}));

TEST_F(LetterBoardTest, TappingASlotClearsItWithoutCleaningButtons) {
    Boot([](content::DataManager& d) { d.removeCleaningButtons = true; });
    Play("words");
    WaitForBoard();
    TapObject(PoolLetter("A"));
    TapObject(PoolLetter("B"));
    TapObject(Screen().letterFieldsList[0]);
    // Only the tapped slot is emptied; "B" stays in slot 1 and does not move up.
    EXPECT_EQ(Slots(), ".B..");
    EXPECT_EQ(LevelManager::lastEducationRequest, content::ElementType::education_clear);
}

TEST_F(LetterBoardTest, AGapLeftByPerSlotClearingIsAMismatch) {
    Boot([](content::DataManager& d) {
        d.removeCleaningButtons = true;
        NoWinPopup(d);
    });
    Play("words");
    WaitForBoard();
    driver->Type("abcx");
    TapObject(Screen().letterFieldsList[0]);
    ASSERT_EQ(Slots(), ".BCX");
    // Read after the slot was tapped, so only a request made in the following frames can raise the
    // count.
    const int before = LevelManager::educationRequests;
    driver->Frames(2);
    EXPECT_GT(LevelManager::educationRequests, before) << "the last slot is filled: \"bcx\" is checked and fails";
    driver->Type("a");
    EXPECT_EQ(Slots(), "ABCX") << "a placed letter takes the first empty slot";
    // Tapping slot 3 takes out "X", the one wrong letter; "D" then lands in that only empty slot
    // and completes "ABCD".
    TapObject(Screen().letterFieldsList[3]);
    driver->Type("D");
    driver->Frames(3);
    EXPECT_EQ(LevelManager::infoTosave->currentLevel, 2) << "upper-case typing spells it too";
}

TEST_F(LetterBoardTest, TypingTapsTheFirstTappableLetter) {
    Boot(NoWinPopup);
    Play("words");
    WaitForBoard();
    driver->Type("ab");
    EXPECT_EQ(Slots(), "AB..");
    // The only "A" is already placed and no longer tappable, so the key finds no letter and
    // changes nothing.
    driver->Type("A");
    EXPECT_EQ(Slots(), "AB..") << "no second A in the pool";
    driver->Type("cd");
    driver->Frames(3);
    EXPECT_EQ(LevelManager::infoTosave->currentLevel, 2);
    // The top bar has to follow the saved level, showing that the next task is really on screen.
    EXPECT_EQ(driver->TextAt("Canvas/TopBar/Level"), "2");
}

}  // namespace
