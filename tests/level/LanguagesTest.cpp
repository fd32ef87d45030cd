/*
 * Plays the same small set of tasks in nine languages to show that tiles, cells, typing and hints
 * agree on letters whatever the script or reading direction. The fixture fields assets and
 * language choose the build and must be set before Boot reads them. The device locale is held at
 * English, so a result that followed the device instead of the game's language would show up. The
 * last tests cover Turkish case rules and the language list in the menu.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LevelFixture.h"
#include "content/Language.h"
#include "level/LetterCase.h"

using level::LetterCase;
using level::LevelManager;

namespace {

// The fixture build of nine languages: four tasks each in its own script,
// played on an English device.
class LanguagesTest : public LevelTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Only prepares the settings; the tests call Boot themselves, since each wants its own coins.
    void SetUp() override {
        setenv("LC_ALL", "en_US.UTF-8", 1);
        assets = std::string(PQ_FIXTURES_DIR) + "/languages";
        language = GetParam();
    }
    void TearDown() override {
        LevelTest::TearDown();
        // The environment belongs to the whole process, so the locale would otherwise reach the
        // tests that run afterwards.
        unsetenv("LC_ALL");
    }

    // Starts the given task from a clean record, with no letters revealed. The running level is
    // left through scene 0 first, so the record is replaced before scene 1 loads and picks it up.
    void Open(int task) {
        engine::SceneManager::LoadScene(0);
        driver->Frames(2);
        data->saveInstance()->SetDirectoryState(std::make_shared<content::LevelInfo>("words", task));
        data->currentDir = "words";
        engine::SceneManager::LoadScene(1);
        driver->Frames(2);
        WaitForBoard();
    }

    // Solving moves the record on to the next number, even after the last task, where 4 becomes 5.
    // The ASSERT guards the pointer used below it; a failure there leaves this helper but not the
    // calling test.
    void ExpectSolved(int task, const char* how) {
        driver->Frames(3);
        ASSERT_TRUE(LevelManager::infoTosave);
        EXPECT_EQ(LevelManager::infoTosave->currentLevel, task + 1) << "task " << task << " not solved " << how;
    }

    // The labels of the answer's cells in reading order.
    std::string Labels() {
        std::string out;
        for (const auto& g : LevelManager::rightAnswerNoSpaces) out += LetterCase::UpperLabel(g);
        return out;
    }
};

TEST_P(LanguagesTest, EveryTaskIsSolvedByTapsTypingAndTheSolveHint) {
    Boot([](content::DataManager& d) {
        NoWinPopup(d);
        d.startCoins = 5000;
    });
    // If the game fell back to another language, the rest could pass without testing the one asked
    // for.
    ASSERT_EQ(content::Language::Current(), GetParam());
    const int tasks = static_cast<int>(data->levelsData.front().Levels.size());
    ASSERT_EQ(tasks, 4);
    for (int task = 1; task <= tasks; ++task) {
        SCOPED_TRACE("task " + std::to_string(task));
        Open(task);
        for (const auto& g : LevelManager::rightAnswerNoSpaces) TapObject(PoolLetter(LetterCase::UpperLabel(g)));
        // The cells are compared before ExpectSolved runs its frames, because by then the level
        // may have moved on and the board may be another one.
        EXPECT_EQ(Slots(), Labels());
        ExpectSolved(task, "by taps");

        Open(task);
        // Tasks count from 1 and the vector from 0. The text is typed as stored, including any
        // spaces, yet the cells must match the answer without them.
        const std::string answer = data->levelsData.front().Levels[static_cast<size_t>(task - 1)].rightAnswer;
        driver->Type(answer);
        EXPECT_EQ(Slots(), Labels());
        ExpectSolved(task, "by typing");

        Open(task);
        OpenHints();
        ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/Solve"));
        EXPECT_EQ(Slots(), Labels());
        ExpectSolved(task, "by the Solve hint");
    }
}

// The revealed letter is the word's first, in the cell a reader starts at: the
// leftmost for a left-to-right language, the rightmost for Arabic and Hebrew.
TEST_P(LanguagesTest, TheRevealedLetterLandsOnTheReadingOrderFirstCell) {
    Boot([](content::DataManager& d) { d.startCoins = 5000; });
    Open(1);
    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/RevealLetter"));
    driver->Frames(2);
    auto& fields = Screen().letterFieldsList;
    // With a single cell the leftmost and the rightmost would be the same, and the check at the
    // end would prove nothing.
    ASSERT_GE(fields.size(), 2u);
    ASSERT_TRUE(fields.front()->isLocked);
    EXPECT_EQ(fields.front()->identity, LevelManager::rightAnswerNoSpaces.front());
    for (size_t i = 1; i < fields.size(); ++i) EXPECT_TRUE(fields[i]->isEmpty) << "cell " << i;
    // Finds the outermost cells on screen, starting from values beyond any real position. With
    // cells at 100, 200 and 300, the first must be at 100 for Greek and at 300 for Hebrew.
    // Comparing floats exactly works because the first cell's own x is among those measured.
    float left = 1e9f, right = -1e9f;
    for (const auto& field : fields) {
        const float x = engine::RectTransformUtility::ScreenRect(field->gameObject()).x;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    const float first = engine::RectTransformUtility::ScreenRect(fields.front()->gameObject()).x;
    const bool rightToLeft = content::Language::IsRightToLeft(GetParam());
    EXPECT_EQ(first, rightToLeft ? right : left);
}

INSTANTIATE_TEST_SUITE_P(Fixture, LanguagesTest,
                         ::testing::Values("english", "turkish", "greek", "russian", "arabic", "hebrew", "japanese",
                                           "chinese", "hindi"));

// A Turkish build on an English device: "i" shows "İ", "ı" shows "I".
TEST_F(LevelTest, TurkishTilesFollowTurkishCaseOnAnEnglishDevice) {
    setenv("LC_ALL", "en_US.UTF-8", 1);
    assets = std::string(PQ_FIXTURES_DIR) + "/languages";
    language = "turkish";
    Boot();
    // The escapes are the UTF-8 bytes of the dotted capital İ and, in the next check, of the
    // dotless small ı. English rules would turn both letters into a plain I.
    EXPECT_EQ(LetterCase::UpperLabel("i"), "\xC4\xB0");
    EXPECT_EQ(LetterCase::UpperLabel("\xC4\xB1"), "I");
    Play("words", 4);  // "iğne"
    WaitForBoard();
    EXPECT_NE(PoolLetter("\xC4\xB0"), nullptr);
    unsetenv("LC_ALL");
}

}  // namespace

namespace {

// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.xMin() >= outer.xMin() && inner.yMin() >= outer.yMin() && inner.xMax() <= outer.xMax() &&
           inner.yMax() <= outer.yMax();
}

// Nine languages do not fit the card: the list scrolls beneath the title, and
// a language scrolled into view is chosen by a tap; the menu's button then
// shows its code.
TEST_F(LevelTest, TheLanguageListScrollsToEveryLanguage) {
    assets = std::string(PQ_FIXTURES_DIR) + "/languages";
    language = "";
    Boot({}, 1080, 1920);
    driver->Seconds(1.0f);
    ASSERT_TRUE(driver->IsActive("Canvas/LanguagePopup"));
    engine::GameObject* card = driver->Find("Canvas/LanguagePopup/Card");
    engine::GameObject* last = driver->Find("Canvas/LanguagePopup/Card/Languages/hindi");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(driver->TextAt("Canvas/LanguagePopup/Card/Languages/hindi/Text"), "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80");
    EXPECT_EQ(driver->TextAt("Canvas/LanguagePopup/Card/Languages/japanese/Text"), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    EXPECT_EQ(driver->TextAt("Canvas/LanguagePopup/Card/Languages/arabic/Text"),
              "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9");
    const engine::Rect view = engine::RectTransformUtility::ScreenRect(card);
    // The last language has to start out of view, or the drags below would prove nothing.
    EXPECT_FALSE(Inside(engine::RectTransformUtility::ScreenRect(last), view));
    // Each drag moves up by 0.4 of the card's height, so three give 1.2 heights of travel.
    for (int i = 0; i < 3; ++i) driver->Drag(view.center(), {view.center().x, view.center().y + view.height * 0.4f});
    driver->Frames(2);
    // Measured again, since the earlier rectangle is where the entry was before scrolling.
    const engine::Rect shown = engine::RectTransformUtility::ScreenRect(last);
    ASSERT_TRUE(Inside(shown, view)) << "scrolled into the card";
    EXPECT_TRUE(driver->IsActive("Canvas/LanguagePopup/Card/Close"));
    EXPECT_TRUE(Inside(engine::RectTransformUtility::ScreenRect(driver->Find("Canvas/LanguagePopup/Card/Close")), view))
        << "the close button is not cut by the card";
    TapObject(last);
    driver->Seconds(1.0f);
    // The choice must reach the stored preferences as well as the menu button.
    EXPECT_EQ(engine::Prefs::GetString("language", ""), "hindi");
    EXPECT_EQ(driver->TextAt("Canvas/Buttons/Settings/Language/Text"), "HI");
}

}  // namespace
