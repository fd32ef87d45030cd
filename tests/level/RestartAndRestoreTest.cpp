// What replaces the record of the category being played: the level's debug
// button, and a cloud copy taken while the level is open.

#include <memory>
#include <string>

#include "content/DataToSave.h"
#include "engine/core/SceneManager.h"
#include "tests/level/LevelFixture.h"

namespace {

class RestartAndRestoreTest : public LevelTest {};

TEST_F(RestartAndRestoreTest, TheLevelDebugButtonRestartsTheCategoryFromItsFirstTask) {
    Boot([](content::DataManager& d) { d.debugButton = true; });
    Play("words", 3);
    WaitForBoard();
    ASSERT_EQ(level::LevelManager::infoTosave->currentLevel, 3);
    ASSERT_TRUE(driver->Tap("Canvas/Task/DebugButton"));
    driver->Frames(3);
    EXPECT_EQ(data->saveInstance()->GetDirectoryState("words")->currentLevel, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1) << "the level scene again";
    EXPECT_EQ(level::LevelManager::infoTosave->currentLevel, 1);
}

// The level saves its record as it ends; a cloud copy taken meanwhile must not
// be overwritten by the record the level started with.
TEST_F(RestartAndRestoreTest, ACloudCopyTakenDuringALevelIsNotUndoneWhenTheLevelEnds) {
    Boot();
    Play("words", 2);
    WaitForBoard();
    content::DataToSave cloud;
    cloud.coinsCount = 777;
    cloud.levelsInfo.push_back(std::make_shared<content::LevelInfo>("words", 4));
    data->SaveFromGP(cloud);
    driver->Frames(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 0) << "taking the copy opens the menu";
    EXPECT_EQ(data->saveInstance()->GetDirectoryState("words")->currentLevel, 4);
    EXPECT_EQ(data->GetCoinsCount(), 777);
    // And on disk, as the next start reads it.
    data->InitializeSaveData();
    EXPECT_EQ(data->saveInstance()->GetDirectoryState("words")->currentLevel, 4);
}

}  // namespace
