#include <gtest/gtest.h>

#include <filesystem>

#include "app/testing/Driver.h"
#include "content/CommonResources.h"
#include "content/DataManager.h"
#include "content/SaveManager.h"
#include "engine/core/Application.h"
#include "engine/core/InputEvent.h"

using content::DataManager;

namespace {

// The sample build played through its scenes: coins earned in a level reach the
// file with the level's own saves, not before.
TEST(ProgressInLevel, EarnedCoinsAreSavedWhenTheGameQuitsFromALevel) {
    app::Driver driver;
    ASSERT_TRUE(driver.Booted()) << driver.BootError();
    driver.Frames(2);
    DataManager* data = DataManager::Instance();
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->levelsData.empty());
    // Opened as the browser opens a category.
    data->GetData(data->levelsData.front().name);
    Common::LoadScene(1);
    driver.Seconds(1.5f);
    ASSERT_EQ(driver.SceneIndex(), 1);
    const std::string savePath = data->path;
    const int before = data->GetCoinsCount();
    const bool fileBefore = std::filesystem::exists(savePath);
    const auto stamp = fileBefore ? std::filesystem::last_write_time(savePath) : std::filesystem::file_time_type{};

    data->EarnCoins(50, false);
    EXPECT_EQ(data->GetCoinsCount(), before + 50);
    EXPECT_EQ(std::filesystem::exists(savePath), fileBefore);
    if (fileBefore) {
        EXPECT_EQ(std::filesystem::last_write_time(savePath), stamp) << "earning writes nothing";
    }

    engine::InputEvent quit;
    quit.type = engine::InputEvent::Type::Quit;
    engine::Application::QueueInput(quit);
    driver.Frames(1);
    EXPECT_EQ(content::SaveManager(savePath, 0).GetCoins(), before + 50);
}

}  // namespace
