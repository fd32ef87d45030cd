/*
 * Exercises the data object against a small generated content file and a save file in a test
 * folder: picking tasks, moving coins, unlocking categories, saving, and merging a cloud copy. The
 * fixture writes the content, registers two scenes and loads the first, whose callback builds the
 * data object that the tests reach through `data`. Coin changes stay in memory until a save
 * happens, so several tests open a second store on the file to see what was really written. Static
 * events outlive a test, so the save event is cleared both before and after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "ContentTestFolder.h"
#include "ads/AdMob.h"
#include "app/Survivors.h"
#include "content/DataManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/io/Json.h"
#include "engine/ui/UiModule.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "sound/MusicManager.h"

using namespace content;
using engine::GameObject;

namespace {

// Five categories in browser order e, a, b, c, d (orderNumber 1..5); "a" has
// three tasks, the first paying its own reward and the others the default.
std::string ContentFile() {
    engine::Json root;
    root["tasksData"] = engine::Json::array();
    const char* names[] = {"e", "a", "b", "c", "d"};
    for (int i = 0; i < 5; ++i) {
        engine::Json category;
        category["name"] = names[i];
        category["localizedName"] = std::string("Title ") + names[i];
        category["gameType"] = i % 2;
        category["orderNumber"] = i + 1;
        category["Levels"] = engine::Json::array();
        for (int t = 1; t <= 3; ++t) {
            engine::Json task;
            task["number"] = t;
            // The answer carries category and number, so a test can tell which task was loaded:
            // "aanswer2" is the second task of "a", "banswer1" the first of "b".
            task["rightAnswer"] = std::string(names[i]) + "answer" + std::to_string(t);
            task["imageText"] = "";
            task["imageDescription"] = "about " + std::to_string(t);
            task["wrongAnswers"] = engine::Json::array({"x", "y", "z"});
            task["cost"] = t == 1 ? 30 : 0;
            category["Levels"].push_back(task);
        }
        root["tasksData"].push_back(category);
    }
    root["gameItems"] = engine::Json::array();
    root["subCategories"] = engine::Json::array();
    root["randomLetters"] = engine::Json::array({"q"});
    return engine::DumpCompact(root);
}

class ProgressTest : public DataObjectTest {
protected:
    // Order matters: the content has to be on disk before the scene that reads it loads, and the
    // save event has to be empty before the data object subscribes, or the handler count checked
    // below would be off.
    void SetUp() override {
        DataObjectTest::SetUp();
        level::LevelManager::OnDataSave.Clear();
        engine::AudioDevice::Reset();
        WriteFile(AssetFile("StreamingAssets/english.json"), ContentFile());
        // Registered first, so it is the scene that LoadScene(0) builds. The callback runs again
        // on a later load of scene 0, as happens when a cloud copy is restored.
        engine::SceneManager::RegisterScene("menu", [this] {
            auto* data = GameObject::Create("DataManager")->AddComponent<DataManager>();
            data->Languages = {"english"};
            // With no save file this is the opening balance, on which the coin figures in the
            // tests rest (150 after earning 50, 70 after spending 30).
            data->startCoins = 100;
            data->defaultWinReward = 10;
            data->unlockStep = unlockStep;
            app::ConnectDataObject(*data);
            GameObject::Create("Canvas")->tag = "main_canvas";
            GameObject* player = GameObject::Create("MusicManager");
            auto* music = player->AddComponent<sound::MusicManager>();
            music->sounds = {std::make_shared<engine::AudioClip>(engine::AudioClip{"coins", "/none/coins.wav"})};
        });
        engine::SceneManager::RegisterScene("level", [] {});
        engine::SceneManager::LoadScene(0);
        // The scene gets two frames to build and start its objects before the instance is read.
        Frames(2);
        data = DataManager::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use `data` without
        // checking it again.
        ASSERT_NE(data, nullptr);
    }
    void TearDown() override {
        DataObjectTest::TearDown();
        sound::MusicManager::ResetStatics();
        level::LevelManager::OnDataSave.Clear();
    }
    // Opens a separate store on each call, so the answer comes from the file and not from the
    // memory of `data`. The start balance of -1 shows up when no file exists, so a missing save
    // cannot pass for an expected 150 or 900.
    SaveManager FileStore() const { return SaveManager(DataFile("saves.json"), -1); }

    // Read when the menu scene is built; a test that needs another step afterwards sets it on
    // `data` directly.
    int unlockStep = 1;
    // Borrowed from the scene's game object and null until SetUp has loaded the scene.
    DataManager* data = nullptr;
};

// With nothing saved, "a" opens at task 1, which costs 30 and so pays 30. The saved level 2 then
// selects task 2, whose cost of 0 falls back to defaultWinReward, 10.
TEST_F(ProgressTest, TaskRewardIsItsCostOrTheDefault) {
    EXPECT_EQ(data->GetData("a").levelCost, 30);
    auto record = std::make_shared<LevelInfo>("a", 2);
    data->SaveGameState(record);
    CurrentTask task = data->GetData("a");
    EXPECT_EQ(task.levelCost, 10);
    EXPECT_EQ(task.rightAnswer, "aanswer2");
    EXPECT_EQ(task.imageDescription, "about 2");
    EXPECT_EQ(task.dirLength, 3);
    EXPECT_EQ(task.localizedDir, "Title a");
}

// Level 4 of a three-task category means completed. There is no fourth task to copy from, so the
// fields filled by the earlier call for "b" remain, and callers have to compare currentLevel with
// dirLength before using them.
TEST_F(ProgressTest, CompletedCategoryOnlyGivesItsLength) {
    data->GetData("b");  // fills the task fields with b's first task
    data->SaveGameState(std::make_shared<LevelInfo>("a", 4));
    CurrentTask task = data->GetData("a");
    EXPECT_EQ(task.dirLength, 3);
    EXPECT_EQ(task.savedData->currentLevel, 4);
    EXPECT_EQ(task.rightAnswer, "banswer1") << "task fields are left as they were";
}

// A saved task past the last one counts as the completed category; the store's
// record holds the bound, so the next save writes it.
TEST_F(ProgressTest, SavedTaskPastTheEndIsTheCompletedCategory) {
    // The upper bound is the task count plus one, 3 + 1 = 4, which is the completed state. The
    // store keeps this same object, so the correction is visible through `record` too.
    auto record = std::make_shared<LevelInfo>("a", 2147483647);
    data->SaveGameState(record);
    engine::LogCapture log;
    CurrentTask task = data->GetData("a");
    EXPECT_EQ(task.savedData->currentLevel, 4);
    EXPECT_EQ(record->currentLevel, 4);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "a: currentLevel 2147483647 is outside 1 to 4; 4 is used"));
    EXPECT_EQ(task.dirLength, 3);
}

// Both directions saturate at the int32 limits. From 100, earning the maximum stops at 2147483647
// and 20 more changes nothing; spending the lowest negative number counts as earning and is
// stopped there as well.
TEST_F(ProgressTest, CoinsStopAtTheEndsOfTheRange) {
    data->EarnCoins(std::numeric_limits<int32_t>::max(), false);
    EXPECT_EQ(data->GetCoinsCount(), std::numeric_limits<int32_t>::max());
    data->EarnCoins(20, false);
    EXPECT_EQ(data->GetCoinsCount(), std::numeric_limits<int32_t>::max()) << "no wrap to a negative balance";
    data->SpendCoins(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(data->GetCoinsCount(), std::numeric_limits<int32_t>::max());
    // The first call brings the balance to 0 and the second to -2147483647, one above the lowest
    // value. The third has room for just 1 more and stops at the limit.
    data->SpendCoins(std::numeric_limits<int32_t>::max());
    data->SpendCoins(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(data->GetCoinsCount(), std::numeric_limits<int32_t>::min() + 1);
    data->SpendCoins(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(data->GetCoinsCount(), std::numeric_limits<int32_t>::min());
}

// The selection changes even when the lookup finds nothing. An unknown name gets a new record at
// level 1 and keeps the previous title, while GetTasksInfo answers null and not an empty list.
TEST_F(ProgressTest, GetDataSelectsTheCategoryEvenForAnUnknownName) {
    data->GetData("b");
    EXPECT_EQ(data->currentDir, "b");
    CurrentTask task = data->GetData("nowhere");
    EXPECT_EQ(data->currentDir, "nowhere");
    EXPECT_EQ(task.currentDir, "nowhere");
    EXPECT_EQ(task.savedData->currentLevel, 1);
    EXPECT_EQ(task.localizedDir, "Title b") << "the previous category's fields stay";
    EXPECT_EQ(task.gameType, GameType::Default);
    EXPECT_EQ(data->GetTasksInfo("nowhere"), nullptr);
    ASSERT_NE(data->GetTasksInfo("c"), nullptr);
    EXPECT_EQ(data->GetTasksInfo("c")->size(), 3u);
}

// The two categories open from the start come first, in browser order, followed by the saved ones
// in stored order. Duplicates are not removed, so "e" appears twice.
TEST_F(ProgressTest, UnlockedDirsAreTheFirstOnesThenTheSaved) {
    data->SaveGameState(std::make_shared<LevelInfo>("d", 1));
    data->SaveGameState(std::make_shared<LevelInfo>("e", 2));
    EXPECT_EQ(data->GetUnlockedDirs(), (std::vector<std::string>{"e", "a", "d", "e"}));
}

// The step counts newly opened categories, not positions. With e, a and b open and a step of 2,
// the walk passes those three and opens c and d; with all five open it adds nothing.
TEST_F(ProgressTest, UnlockingOpensTheNextStepSkippingOpenOnes) {
    struct Case {
        int step;
        std::vector<std::string> opened;
        std::vector<std::string> expectedNew;
    };
    const std::vector<Case> cases = {
        {1, {"e", "a"}, {"b"}},
        {2, {"e", "a"}, {"b", "c"}},
        {2, {"e", "a", "b"}, {"c", "d"}},
        {2, {"e", "a", "b", "c", "d"}, {}},
    };
    for (const Case& c : cases) {
        data->unlockStep = c.step;
        data->InitializeSaveData();  // an empty store, as after a reset
        // Reopening once the file is gone drops what the previous case unlocked in memory.
        std::filesystem::remove(DataFile("saves.json"));
        data->InitializeSaveData();
        // The call gets a copy, so levelsData stays as loaded for the next case.
        std::vector<TasksDictionary> sorted = data->levelsData;
        data->UnlockNextLevels(c.opened, sorted);
        EXPECT_EQ(data->saveInstance()->GetUnlockedDirectories(), c.expectedNew) << "step " << c.step;
        EXPECT_FALSE(std::filesystem::exists(DataFile("saves.json"))) << "unlocking writes nothing";
    }
}

// Earning changes the balance in memory, and the file appears when the save event is raised. The
// second argument decides whether the "coins" clip plays.
TEST_F(ProgressTest, EarnedCoinsWaitForTheNextSave) {
    engine::AudioDevice::ClearPlayed();
    data->EarnCoins(50, false);
    EXPECT_EQ(data->GetCoinsCount(), 150);
    EXPECT_EQ(data->saveInstance()->GetCoins(), 150);
    EXPECT_TRUE(engine::AudioDevice::Played().empty());
    EXPECT_FALSE(std::filesystem::exists(DataFile("saves.json")));
    // The level's save (on quit, pause, completion) carries the balance to the file.
    level::LevelManager::OnDataSave.Raise(std::make_shared<LevelInfo>("a", 1));
    EXPECT_EQ(FileStore().GetCoins(), 150);

    data->EarnCoins(5, true);
    ASSERT_EQ(engine::AudioDevice::Played().size(), 1u);
    EXPECT_EQ(engine::AudioDevice::Played()[0].name, "coins");
}

// Solve is slot 2, priced here at 90: 100 falls to 10 and then to -80, because spending does not
// refuse a price above the balance. Slot 12 lies outside the price table.
TEST_F(ProgressTest, HintsArePaidAtTheLevelsPrice) {
    level::LevelManager::hintsCost = {};
    level::LevelManager::hintsCost[2] = 90;
    level::LevelData::SpendCoins(level::HintSlot::Solve);
    EXPECT_EQ(data->GetCoinsCount(), 10);
    level::LevelData::SpendCoins(level::HintSlot::Solve);
    EXPECT_EQ(data->GetCoinsCount(), -80) << "the balance is checked by the hint screens";
    level::LevelData::SpendCoins(static_cast<level::HintSlot>(12));
    EXPECT_EQ(data->GetCoinsCount(), -80) << "an unknown hint costs nothing";
    data->SpendCoins(15);
    EXPECT_EQ(data->GetCoinsCount(), -95) << "the data object takes the price it is given";
}

// Listeners get the balance after the change, not the amount: 100 - 30 = 70, then 70 + 5 = 75.
TEST_F(ProgressTest, CoinChangesAreAnnouncedWithTheNewBalance) {
    std::vector<int32_t> seen;
    DataManager::OnCoinsChanged += [&seen](int32_t coins) { seen.push_back(coins); };
    data->SpendCoins(30);
    data->EarnCoins(5, false);
    EXPECT_EQ(seen, (std::vector<int32_t>{70, 75}));
}

// Opening the store again has to replace the save handler and reuse the ad component. A handler
// added per opening would write the file several times for one event.
TEST_F(ProgressTest, ReopeningTheStoreSavesOncePerEventWithOneAdWrapper) {
    data->InitializeSaveData();
    data->InitializeSaveData();
    EXPECT_EQ(level::LevelManager::OnDataSave.Count(), 1);
    EXPECT_EQ(data->gameObject()->GetComponents<ads::AdMob>().size(), 1u);
}

// ReloadDirectory takes no name and works on the current category, so "a" is selected first. The
// restart at level 1 reaches the file at once.
TEST_F(ProgressTest, ReloadDirectoryRestartsTheCategory) {
    data->GetData("a");
    data->SaveGameState(std::make_shared<LevelInfo>("a", 3));
    data->ReloadDirectory();
    EXPECT_EQ(level::LevelManager::infoTosave->currentLevel, 1);
    EXPECT_EQ(FileStore().GetDirectoryState("a")->currentLevel, 1);
}

// Local level 3 covers cloud level 2, so no choice is offered and the cloud's 5 coins are ignored.
// The file is deleted first, so its return proves that this call wrote it.
TEST_F(ProgressTest, CloudCopyCoveredByTheLocalSaveJustSaves) {
    data->SaveGameState(std::make_shared<LevelInfo>("a", 3));
    std::filesystem::remove(DataFile("saves.json"));
    data->CheckIsPopupNeeded(R"({"coinsCount":5,"ads":true,"levelsInfo":[{"directoryName":"a","currentLevel":2}]})");
    EXPECT_TRUE(std::filesystem::exists(DataFile("saves.json")));
    EXPECT_EQ(data->GetCoinsCount(), 100);
}

// Cloud level 3 is ahead of local level 2 for "a", so the popup is offered. Accepting takes coins,
// the ads flag and "a" from the cloud, keeps "d", saves and reloads the menu.
TEST_F(ProgressTest, CloudCopyFurtherAheadIsOfferedAndRestored) {
    data->SaveGameState(std::make_shared<LevelInfo>("a", 2));
    data->SaveGameState(std::make_shared<LevelInfo>("d", 2));
    int opened = 0;
    std::function<void(const DataToSave&)> accept;
    engine::Templates::Register("SavePopup", [](GameObject&) {});
    // Takes the popup's place and keeps the callback, so the test can accept after
    // CheckIsPopupNeeded has returned.
    DataManager::openSavePopup = [&](GameObject* popup, const DataToSave& cloud,
                                     std::function<void(const DataToSave&)> onAccept) {
        ++opened;
        EXPECT_EQ(popup->parent()->tag, "main_canvas");
        EXPECT_EQ(cloud.coinsCount, 900);
        accept = std::move(onAccept);
    };
    const std::string cloud =
        R"({"coinsCount":900,"ads":false,"levelsInfo":[{"directoryName":"a","currentLevel":3}]})";
    data->CheckIsPopupNeeded(cloud);
    ASSERT_EQ(opened, 1);
    auto parsed = SaveManager::StringToStruct(cloud);
    ASSERT_TRUE(parsed);
    std::vector<int> loaded;
    // Subscribed only around the accept call, so the menu load made by SetUp is not counted, and
    // removed before `loaded` goes out of scope.
    auto watch = engine::SceneManager::sceneLoaded.Subscribe([&](int index) { loaded.push_back(index); });
    accept(*parsed);
    engine::SceneManager::sceneLoaded.Unsubscribe(watch);
    EXPECT_EQ(data->GetCoinsCount(), 900);
    SaveManager file = FileStore();
    EXPECT_EQ(file.GetCoins(), 900);
    EXPECT_FALSE(file.GetAds());
    EXPECT_EQ(file.GetDirectoryState("a")->currentLevel, 3);
    EXPECT_EQ(file.GetDirectoryState("d")->currentLevel, 2) << "local-only categories stay";
    EXPECT_EQ(loaded, std::vector<int>{0}) << "back to the menu";
    // The reload runs the menu callback again, which adds another data object, yet the first one
    // stays the instance.
    EXPECT_EQ(DataManager::Instance(), data);
}

// The cloud is ahead, but no "SavePopup" template was registered in this test; the outcome is a
// warning with the template's name.
TEST_F(ProgressTest, CloudPopupWithoutItsTemplateIsLogged) {
    engine::LogCapture logs;
    data->SaveGameState(std::make_shared<LevelInfo>("a", 1));
    data->CheckIsPopupNeeded(R"({"coinsCount":1,"ads":true,"levelsInfo":[{"directoryName":"a","currentLevel":3}]})");
    EXPECT_TRUE(logs.Contains(engine::Log::Level::Warning, "SavePopup"));
}

}  // namespace
