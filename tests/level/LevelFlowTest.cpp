/*
 * Plays whole levels headless and checks what surrounds the board: the two-line layout of long
 * answers, saving and coins, the step to the next task or the menu, and the popups and sharing.
 * Most tests boot the game, open a task, wait for the board and then feed it input, stepping a few
 * frames so that scene changes can take effect. They observe through LevelManager's static record
 * and events, the data object, the save file, the preferences and the log. Handlers added to those
 * static events capture locals of the test, so they are removed before it returns.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "LevelFixture.h"
#include "content/SaveManager.h"
#include "content/SceneNames.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "level/CommonHints.h"
#include "level/LetterCase.h"

using engine::GameObject;
using level::LevelManager;

namespace {

std::string U8(const level::Graphemes& s) { return level::LetterCase::Join(s); }
// Builds a run of one letter, so Word('a', 4) is "aaaa"; the long answers below are made of such
// runs.
std::string Word(char c, int n) { return std::string(static_cast<size_t>(n), c); }

class LevelFlowTest : public LevelTest {
protected:
    // The promotion popups on the level's popup container.
    std::string Promotions() {
        // Each name is followed by a space, so one popup gives "RatePopup " and none gives an
        // empty string. Only presence counts: an inactive popup would be listed too. The win popup
        // is left out because the scene builds it into the same container.
        std::string out;
        for (GameObject* child : driver->Find("Canvas/Main")->children())
            if (child->name.ends_with("Popup") && child->name != "WinPopup") out += child->name + " ";
        return out;
    }
};

// The expected cells of each line, with "_" for a blank. Both strings must have the same length,
// since the test takes the cells per line from the first one.
struct TwoLineCase {
    int task;
    std::string first, second;
};

class TwoLineBoardTest : public LevelTest, public ::testing::WithParamInterface<TwoLineCase> {};

TEST_P(TwoLineBoardTest, SlotsStandInTwoEqualRows) {
    const TwoLineCase& c = GetParam();
    Boot();
    Play("long", c.task);
    EXPECT_EQ(U8(LevelManager::twoLineRightAnswer), c.first + c.second);
    // Gives the layout further frames to place the cells before their positions are read.
    driver->Frames(2);
    GameObject* answer = driver->Find("Canvas/Answer");
    auto* grid = answer->GetComponent<engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr) << "the single row became a grid";
    EXPECT_EQ(answer->GetComponent<engine::HorizontalLayoutGroup>(), nullptr);
    const int perLine = static_cast<int>(c.first.size());
    // The width of 850 is divided by the screen's height-to-width ratio and shared by the cells of
    // a line: 850 / 1.778 is about 478, so 10 cells get 47.8 each and 13 get 36.8. The height
    // stays 65 whatever the count.
    EXPECT_FLOAT_EQ(grid->cellSize.x, 850.0f / (1920.0f / 1080.0f) / static_cast<float>(perLine));
    EXPECT_FLOAT_EQ(grid->cellSize.y, 65);
    ASSERT_EQ(answer->childCount(), 2 * perLine);
    // Screen y grows upwards, so a cell on the second line has a smaller y than the first cell.
    float top = engine::RectTransformUtility::ScreenRect(answer->GetChild(0)).y;
    for (int i = 0; i < 2 * perLine; ++i) {
        float y = engine::RectTransformUtility::ScreenRect(answer->GetChild(i)).y;
        if (i < perLine) {
            EXPECT_FLOAT_EQ(y, top) << "cell " << i << " is on the first line";
        } else {
            EXPECT_LT(y, top) << "cell " << i << " is on the second line";
        }
    }
}

// The shorter line is padded with blanks on both sides, and an odd one goes to the left. In task
// 3, 4 letters stand in 11 cells: 7 blanks, 4 before and 3 after. The "_" inside a second line is
// the space between two words.
INSTANTIATE_TEST_SUITE_P(
    Examples, TwoLineBoardTest,
    ::testing::Values(TwoLineCase{1, Word('a', 10), "__" + Word('b', 6) + "__"},
                      TwoLineCase{2, "_" + Word('a', 6), Word('b', 7)},
                      TwoLineCase{3, "____" + Word('a', 4) + "___", Word('b', 6) + "_" + Word('c', 4)},
                      TwoLineCase{4, "_____" + Word('a', 4) + "____", Word('b', 10) + "_" + Word('c', 2)}));

TEST_F(LevelFlowTest, RevealsWalkThroughTheBlankCellsOfTwoLines) {
    Boot();
    Play("long", 5);  // "ab cdefghijk lm": "_____ab_____" over "cdefghijk_lm"
    WaitForBoard();
    auto& screen = Screen();
    // Each reveal passes at most one blank per pool letter looked at; ten reveals
    // are plenty to reach the third answer letter whatever the pool order.
    for (int i = 0; i < 10 && Slots().substr(0, 3) != "ABC"; ++i)
        Common::RevealLetter(screen.letterFieldsList, screen.letterList, LevelManager::rightAnswerList);
    EXPECT_EQ(Slots().substr(0, 3), "ABC");
}

TEST_F(LevelFlowTest, CompletingTaskThreeStoresTheNextTaskCreditsOnceAndSaves) {
    Boot(NoWinPopup);
    // The record is stored by hand because Play() would write a fresh one, without the letter
    // already revealed.
    auto record = std::make_shared<content::LevelInfo>("words", 3);
    record->lettersOppened = 1;
    data->saveInstance()->SetDirectoryState(record);
    data->currentDir = "words";
    std::vector<std::shared_ptr<content::LevelInfo>> saved;
    engine::SceneManager::LoadScene(1);
    driver->Frames(1);
    // The event is static and outlives this test, while the handler writes to a local vector. The
    // returned handle is kept so that the handler can be removed at the end.
    auto listening = LevelManager::OnDataSave += [&](std::shared_ptr<content::LevelInfo> r) { saved.push_back(r); };
    WaitForBoard();
    const int coins = data->coins;
    EXPECT_EQ(Slots(), "D..") << "the saved reveal is back";
    TapObject(PoolLetter("O"));
    TapObject(PoolLetter("G"));
    // No frames are stepped after the last tap: the save has to happen while the answer is being
    // completed, not when the next task opens.
    ASSERT_FALSE(saved.empty());
    const auto& next = saved.front();
    EXPECT_EQ(next->directoryName, "words");
    EXPECT_EQ(next->currentLevel, 4);
    // The reveal belonged to task 3, so the record for task 4 has to start without it.
    EXPECT_EQ(next->lettersOppened, 0);
    EXPECT_FALSE(next->isLettersRemoved);
    EXPECT_EQ(data->coins, coins + 35) << "task 3 pays its own cost";
    // A second save manager opened on the same file shows what is on disk, not what the running
    // game holds in memory.
    content::SaveManager file(engine::Paths::Join(driver->DataDir(), "saves.json"), 0);
    EXPECT_EQ(file.GetDirectoryState("words")->currentLevel, 4) << "the save file has the next task";
    EXPECT_EQ(file.GetDirectoryState("words")->lettersOppened, 0);
    EXPECT_EQ(file.GetCoins(), coins + 35);
    // The next task opens during these frames, and opening it must not pay the reward again.
    driver->Frames(3);
    EXPECT_EQ(data->coins, coins + 35) << "credited once";
    EXPECT_EQ(driver->TextAt("Canvas/TopBar/Level"), "4");
    EXPECT_EQ(driver->SceneIndex(), 1);
    LevelManager::OnDataSave -= listening;
}

TEST_F(LevelFlowTest, LastTaskOfACategoryGoesToTheMenu) {
    Boot(NoWinPopup);
    Play("six", 2);
    WaitForBoard();
    // The menu reads (and clears) the flag as it opens, so it is caught on the way.
    bool completedWhenMenuOpened = false;
    // Scene 0 is the menu and scene 1 the level. The handler copies the flag at the moment the
    // menu has loaded.
    auto watching = engine::SceneManager::sceneLoaded += [&](int index) {
        if (index == 0) completedWhenMenuOpened = data->isCategoryCompleted;
    };
    driver->Type("abcdefghi");
    driver->Frames(3);
    engine::SceneManager::sceneLoaded -= watching;
    EXPECT_TRUE(completedWhenMenuOpened);
    EXPECT_EQ(driver->SceneIndex(), 0);
    // The stored number goes one past the last task, 2 + 1 = 3, which marks the category as
    // finished.
    EXPECT_EQ(LevelManager::infoTosave->currentLevel, 3);
}

TEST_F(LevelFlowTest, WithTheWinPopupTheLevelWaitsForIt) {
    Boot();
    Play("words", 2);  // "cat"
    WaitForBoard();
    driver->Type("cat");
    driver->Frames(3);
    // Still the level scene: with the popup on, solving the task does not open the next one by
    // itself.
    EXPECT_EQ(driver->SceneIndex(), 1);
    ASSERT_NE(Screen().winPopup.get(), nullptr);
    EXPECT_TRUE(Screen().winPopup->activeSelf()) << "the full win popup is shown";
    EXPECT_EQ(LevelManager::infoTosave->currentLevel, 3) << "progress is already saved";
}

// Built with the scene: waiting, hidden, in the level's popup container, with
// the picture it shows again tagged for it.
TEST_F(LevelFlowTest, TheSceneBuildsTheWinPopupHiddenUnderItsPopups) {
    Boot();
    Play("six");
    engine::GameObject* popup = Screen().winPopup;
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(popup->parent(), Screen().main.get());
    EXPECT_EQ(engine::GameObject::FindWithTag(tags::winImage), Screen().taskImage->gameObject());
}

TEST_F(LevelFlowTest, PauseResumeQuitAndSceneEndEachSave) {
    Boot();
    Play("six");
    int saves = 0;
    auto listening = LevelManager::OnDataSave += [&](std::shared_ptr<content::LevelInfo>) { ++saves; };
    for (auto type : {engine::InputEvent::Type::Pause, engine::InputEvent::Type::Resume}) {
        engine::InputEvent e;
        e.type = type;
        // Each event gets a frame of its own, so pause and resume are handled one after the other
        // and make one save each.
        engine::Application::QueueInput(e);
        driver->Frames(1);
    }
    EXPECT_EQ(saves, 2);
    engine::InputEvent quit;
    quit.type = engine::InputEvent::Type::Quit;
    engine::Application::QueueInput(quit);
    driver->Frames(1);
    EXPECT_EQ(saves, 3) << "closing the window saves";
    // Frames can still be stepped after the quit event, so the end of the scene is checked in the
    // same run and brings the count from 3 to 4.
    engine::SceneManager::LoadScene(0);
    driver->Frames(1);
    EXPECT_EQ(saves, 4) << "the level scene ending saves too";
    // The event outlives the level scene, so a handler left behind could be called for objects
    // that are gone.
    EXPECT_TRUE(LevelManager::OnLevelStart.Empty());
    LevelManager::OnDataSave -= listening;
}

TEST_F(LevelFlowTest, WrongAnswerStaysAndOneCorrectionCompletes) {
    Boot(NoWinPopup);
    Play("words", 2);  // "cat"
    WaitForBoard();
    for (const char* l : {"C", "A", "X"}) TapObject(PoolLetter(l));
    // Several frames pass to show that a wrong full answer is neither cleared nor accepted later
    // on.
    driver->Frames(5);
    EXPECT_EQ(Slots(), "CAX");
    EXPECT_EQ(LevelManager::infoTosave->currentLevel, 2);
    driver->Key("backspace");
    driver->Type("t");
    driver->Frames(3);
    EXPECT_EQ(LevelManager::infoTosave->currentLevel, 3);
}

TEST_F(LevelFlowTest, TwoColoursAlwaysGiveTheFirst) {
    Boot();
    // Three tasks are tried so that a colour picked by task number would show up.
    for (int task = 1; task <= 3; ++task) {
        Play("words", task);
        EXPECT_EQ(level::UIManager::levelColor, data->colors.front());
        auto* frame = driver->Find("Canvas/Task")->GetComponent<engine::Image>();
        EXPECT_EQ(frame->color, data->colors.front());
    }
}

TEST_F(LevelFlowTest, PromotionPopupsOpenEveryTenthSolvedTaskWhenTheirTemplateExists) {
    Boot([](content::DataManager& d) {
        d.isRatePopupNeeded = true;
        d.isWordsPopupNeeded = true;
        d.wordsafterEeachLevel = 0;
        d.isStacksPopupNeeded = true;  // no template in this build
    });
    // Removing the template makes sure that the stacks popup is wanted by the settings but cannot
    // be built.
    engine::Templates::Remove("StacksPopup");
    engine::Templates::Register("RatePopup", [](GameObject& root) { root.transform.isRect = true; });
    engine::Templates::Register("WordsPopup", [](GameObject& root) { root.transform.isRect = true; });
    // "spell" has eleven tasks: the eleventh starts after ten solved.
    auto many = std::make_shared<content::LevelInfo>("spell", 11);
    Play("spell");
    EXPECT_EQ(Promotions(), "") << "level 1 never";
    // The level being left saves its own record: make the tenth-solved one it.
    LevelManager::ResetDirectory(many);
    // The scene is loaded directly because Play() would store its record only for the level being
    // left to save over it. The reset above makes that level save task 11 instead.
    engine::SceneManager::LoadScene(1);
    driver->Frames(2);
    EXPECT_EQ(driver->TextAt("Canvas/TopBar/Level"), "11");
    EXPECT_EQ(Promotions(), "RatePopup ") << "the rate popup only: period 0 never, no template skipped";
    EXPECT_FALSE(driver->Logs().Contains("StacksPopup"));
    // A value of 1 under "rate" means the player has already responded. The same task 11 is then
    // opened again, so this value is the only thing that changed.
    engine::Prefs::SetInt("rate", 1);
    engine::SceneManager::LoadScene(1);
    driver->Frames(2);
    EXPECT_EQ(Promotions(), "") << "acted on: never again";
}

TEST_F(LevelFlowTest, SharingSavesTheScreenCopiesTheTextAndTellsThePlayer) {
    // The last argument asks for a drawing backend, so that there is a screen picture to save.
    Boot({}, 1080, 1920, true);
    Play("six");
    WaitForBoard();
    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Share/Button"));
    EXPECT_FALSE(driver->IsActive("Canvas/HintPopup"));
    EXPECT_TRUE(LevelManager::isPaused);
    driver->Seconds(1.0f);
    EXPECT_FALSE(LevelManager::isPaused) << "sharing ends by unpausing";
    std::string name = engine::Prefs::GetString("scr");
    // Searching from position 0 only makes this a prefix test. The preference holds a bare file
    // name, which is joined to the data folder below.
    ASSERT_EQ(name.rfind("screen", 0), 0u) << name;
    std::string file = engine::Paths::Join(driver->DataDir(), name);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(driver->Logs().Contains(file));
    GameObject* notice = nullptr;
    for (GameObject* child : driver->Find("Canvas/Main")->children())
        if (child->name == "ShareNotice") notice = child;
    ASSERT_NE(notice, nullptr);
    // The player is told in words; where the picture went is for the log.
    const std::string& told = notice->GetComponentInChildren<engine::Text>()->text;
    EXPECT_EQ(told, "Picture saved \u2014 share it with a friend") << "no clipboard without a window";
    // The log may name the file, but the text shown to the player must not.
    EXPECT_EQ(told.find(name), std::string::npos) << told;

    // A second share replaces the first picture.
    OpenHints();
    // By now the preference names the first picture, and sharing uses it to find the file to
    // delete before the new name takes its place.
    driver->Tap("Canvas/HintPopup/Share/Button");
    driver->Seconds(1.0f);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(engine::Paths::Join(driver->DataDir(), engine::Prefs::GetString("scr"))));
}

// The preference names the picture to delete; a hand-edited one must not reach outside.
TEST_F(LevelFlowTest, SharingDeletesNothingOutsideTheDataFolder) {
    Boot({}, 1080, 1920, true);
    // The file lies beside the data folder, and the process id keeps test runs at the same time
    // from sharing one name.
    std::string victim = driver->DataDir() + "/../pq-share-victim-" + std::to_string(::getpid());
    ASSERT_TRUE(engine::AtomicFile::Write(victim, "precious"));
    // Joined to the data folder, "../" and the name would lead exactly to the victim, so the share
    // has to reject any value that is more than a file name.
    engine::Prefs::SetString("scr", "../" + std::filesystem::path(victim).filename().string());
    Play("six");
    WaitForBoard();
    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Share/Button"));
    driver->Seconds(1.0f);
    EXPECT_TRUE(std::filesystem::exists(victim));
    EXPECT_TRUE(driver->Logs().Contains(engine::Log::Level::Warning, "not a plain file name; nothing is deleted"));
    // The file is outside the data folder, so the test removes it itself.
    std::filesystem::remove(victim);
}

TEST_F(LevelFlowTest, LevelOpenedWithoutTheStartSceneLogsAndGoesOn) {
    // Used in place of Boot(): it destroys the data object before the level scene loads. The level
    // must report this as an error and still show its top bar instead of stopping.
    OpenLevelAlone();
    EXPECT_TRUE(driver->Logs().Contains(engine::Log::Level::Error,
                                        "Start the game from 'StartMenu' scene. Or some references are broken"));
    EXPECT_TRUE(driver->IsActive("Canvas/TopBar"));
}

}  // namespace
