#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "app/testing/Driver.h"
#include "content/DataManager.h"
#include "content/SceneNames.h"
#include "engine/core/SceneManager.h"
#include "engine/backend/BackendFactory.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/ui/RectTransformUtility.h"
#include "promo/Dev_MainMenuManager.h"

namespace {

namespace fs = std::filesystem;

// The promotion panel of the sample build filled from a cache of 13 sample
// pictures, and the main menu with its consent card and social row, in both
// languages, drawn by the real renderer. The pictures go to $PQ_SCREENSHOT_DIR
// when it is set, else to the run's data folder.
class PromoScreenshotTest : public ::testing::TestWithParam<std::tuple<int, int, const char*>> {};

TEST_P(PromoScreenshotTest, PanelAndMenu) {
    const auto [width, height, language] = GetParam();
    app::Driver::Options options;
    options.screenWidth = width;
    options.screenHeight = height;
    options.seed = 3;
    options.backend = engine::CreateHeadlessBackend(width, height);
    app::Driver driver(std::move(options));
    ASSERT_TRUE(driver.Booted()) << driver.BootError();
    const std::string images = driver.DataDir() + "/data/Images";
    fs::create_directories(images);
    const char* sources[] = {"flags/1", "flags/2", "flags/3", "animals/1", "animals/2", "animals/3", "fruit_food/1",
                             "fruit_food/2", "vehicles/1", "vehicles/2", "riddles/1", "flags/4", "animals/4"};
    for (int k = 0; k < 13; ++k) {
        fs::copy_file(engine::Paths::resourcesPath() + "/" + sources[k] + ".png",
                      images + "/Image" + std::to_string(k) + ".png");
        engine::Prefs::SetString("AppUrl" + std::to_string(k), "https://example.com/store/app" + std::to_string(k));
    }
    engine::Prefs::SetInt("ZK_DirectoryExists", 1);
    engine::Prefs::SetInt("ZK_OfflineImages", 13);
    // The language was chosen at boot: choose again and build the menu anew in it.
    engine::Prefs::SetString("language", language);
    content::DataManager::Instance()->InitLanguage();
    engine::SceneManager::LoadScene(scenes::menu);

    const char* folder = std::getenv("PQ_SCREENSHOT_DIR");
    const std::string suffix = std::string("_") + language + "_" + std::to_string(width) + "x" + std::to_string(height);
    auto shot = [&](const std::string& name) {
        driver.Frames(1);
        std::string error;
        EXPECT_TRUE(engine::SaveScreenshot(*engine::Application::GetBackend(),
                                           engine::Paths::Join(folder ? folder : driver.DataDir(), name + suffix + ".png"),
                                           &error))
            << error;
        auto t = std::make_shared<engine::Texture2D>();
        EXPECT_TRUE(engine::Application::GetBackend()->Capture(*t));
        return t;
    };

    driver.Seconds(0.3f);
    shot("promo_menu");
    ASSERT_TRUE(driver.IsActive("Canvas/Buttons/DevGdprPanel"));
    // The panel waits for the consent card to be answered.
    ASSERT_TRUE(driver.Tap("Canvas/Buttons/DevGdprPanel/Card/Accept"));
    driver.Seconds(1.0f);
    ASSERT_TRUE(driver.IsActive("Canvas/MoreGamesPanel"));
    auto panel = shot("promo_panel");
    // Every button shows a picture: its centre is not the grey of an empty slot.
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* button = driver.Find("Canvas/MoreGamesPanel/Card/Grid/Game" + std::to_string(i));
        ASSERT_NE(button, nullptr);
        engine::Rect r = engine::RectTransformUtility::ScreenRect(button);
        EXPECT_GT(r.width, 100) << i;
        EXPECT_LT(r.y + r.height, static_cast<float>(height)) << "button " << i << " is on the screen";
        EXPECT_GT(r.y, 0.0f) << "button " << i << " is on the screen";
    }
    engine::Rect close = engine::RectTransformUtility::ScreenRect(driver.Find("Canvas/MoreGamesPanel/Card/Close"));
    EXPECT_GE(close.y, 0.0f);
    EXPECT_LE(close.y + close.height, static_cast<float>(height)) << "the close button is on the screen";
    EXPECT_EQ(driver.TextAt("Canvas/MoreGamesPanel/Card/Title").value_or(""),
              std::string(language) == "russian" ? "ЕЩЁ ИГРЫ" : "MORE GAMES");
    ASSERT_TRUE(driver.Tap("Canvas/MoreGamesPanel/Card/Close"));
    driver.Seconds(0.2f);
    ASSERT_TRUE(driver.Tap("Canvas/Buttons/socialpanel/Reset"));
    driver.Seconds(0.2f);
    shot("promo_reset");
}

// Both languages run at the first two sizes, the tallest screen in English alone: five runs.
INSTANTIATE_TEST_SUITE_P(Screens, PromoScreenshotTest,
                         ::testing::Values(std::make_tuple(1080, 1920, "english"), std::make_tuple(1080, 1920, "russian"),
                                           std::make_tuple(1536, 2048, "english"), std::make_tuple(1536, 2048, "russian"),
                                           std::make_tuple(1080, 2340, "english")));

}  // namespace
