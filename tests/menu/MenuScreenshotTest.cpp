#include <gtest/gtest.h>

#include <cstdlib>

#include "MenuFixture.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Paths.h"
#include "level/LetterCase.h"
#include "level/LevelManager.h"
#include "modes/Gallery.h"
#include "ui/WinPopup.h"

namespace {

using engine::Vector2;

// The menu, the browser, the gallery and the win popup of the sample build as
// a player sees them, drawn by the real renderer on the offscreen screen. The
// pictures go to $PQ_SCREENSHOT_DIR when it is set (to look at them), else to
// the run's data folder.
class MenuScreenshotTest : public MenuTest, public ::testing::WithParamInterface<Vector2> {
protected:
    void Boot() {
        MenuTest::Boot("", static_cast<int>(GetParam().x), static_cast<int>(GetParam().y), true);
        suffix = "_" + std::to_string(static_cast<int>(GetParam().x)) + "x" + std::to_string(static_cast<int>(GetParam().y));
    }

    std::shared_ptr<engine::Texture2D> Shot(const std::string& name) {
        driver->Frames(1);
        const char* folder = std::getenv("PQ_SCREENSHOT_DIR");
        std::string file = engine::Paths::Join(folder ? folder : driver->DataDir(), name + suffix + ".png");
        std::string error;
        EXPECT_TRUE(engine::SaveScreenshot(*engine::Application::GetBackend(), file, &error)) << error;
        auto shot = std::make_shared<engine::Texture2D>();
        EXPECT_TRUE(engine::Application::GetBackend()->Capture(*shot));
        return shot;
    }

    // The colour drawn at a point of the object, as a fraction of its rectangle.
    engine::Color At(const engine::Texture2D& shot, const std::string& path, Vector2 fraction) {
        engine::GameObject* o = driver->Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        engine::Rect r = engine::RectTransformUtility::ScreenRect(o);
        return shot.GetPixel(static_cast<int>(r.x + r.width * fraction.x), static_cast<int>(r.y + r.height * fraction.y));
    }

    std::string suffix;
};

TEST_P(MenuScreenshotTest, MenuBrowserGalleryAndWinPopup) {
    Boot();
    Progress("flags", 15);  // finished: fruit and food stays open, vehicles locked
    driver->Seconds(0.3f);
    auto menu = Shot("menu");
    engine::Color play = At(*menu, "Canvas/Buttons/Play", {0.8f, 0.5f});
    EXPECT_GT(play.r, 0.9f) << "the Play button is gold";
    EXPECT_LT(play.b, 0.2f);

    OpenBrowser();
    driver->Seconds(0.3f);
    auto groups = Shot("browser_groups");
    EXPECT_GT(At(*groups, "Content/Group World/Bar", {0.1f, 0.5f}).g, 0.5f) << "one of three done: the bar starts green";
    engine::Color empty = At(*groups, "Content/Group Brain teasers/Bar", {0.9f, 0.5f});

    ASSERT_TRUE(driver->Tap("Content/Group World"));
    driver->Seconds(0.3f);
    auto world = Shot("browser_world");
    engine::Color done = At(*world, "Content/flags/Bar", {0.95f, 0.5f});
    EXPECT_GT(done.g, done.r + 0.2f) << "a finished category's bar is green to its end";
    engine::Color open = At(*world, "Content/flags", {0.04f, 0.5f});
    engine::Color locked = At(*world, "Content/vehicles", {0.04f, 0.5f});
    EXPECT_GT(open.r + open.g + open.b, locked.r + locked.g + locked.b + 0.6f) << "the locked card is dimmed";
    // A locked card's bar against the open group's empty one: the locked one is
    // greyed, so it cannot pass for a full white bar.
    engine::Color lockedBar = At(*world, "Content/vehicles/Bar", {0.5f, 0.5f});
    EXPECT_GT(empty.r + empty.g + empty.b, 2.4f) << "an open card's empty bar is light";
    EXPECT_LT(lockedBar.r + lockedBar.g + lockedBar.b, empty.r + empty.g + empty.b - 0.6f) << "the locked bar is grey";

    ASSERT_TRUE(driver->Tap("Content/flags"));
    driver->Frames(1);
    ASSERT_TRUE(driver->Tap("Gallery/Card/ArrowRight"));
    driver->Seconds(0.2f);
    Shot("gallery");

    // A solved task of the flags, its popup two seconds in: fireworks and the multiplier.
    driver->Key("escape");
    data->currentDir = "flags";
    Progress("flags", 3);
    engine::SceneManager::LoadScene(1);
    ASSERT_TRUE(driver->RunUntil([] { return !level::LevelManager::isPaused; }, 5));
    driver->Type(level::LetterCase::Join(level::LevelManager::rightAnswer));
    ASSERT_TRUE(driver->RunUntil([&] { return driver->IsActive("Canvas/Main/WinPopup"); }, 5));
    driver->Seconds(2.0f);
    auto win = Shot("win_popup");
    engine::Color backdrop = At(*win, "Canvas/Main/WinPopup", {0.02f, 0.02f});
    // The level colour, darkened as far as its white words need.
    const engine::Color level = ui::WinPopup::BackdropOf(level::UIManager::levelColor);
    EXPECT_NEAR(backdrop.r, level.r, 0.03f) << "the screen takes the level colour";
    EXPECT_NEAR(backdrop.g, level.g, 0.03f);
    EXPECT_NEAR(backdrop.b, level.b, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Phones, MenuScreenshotTest, ::testing::Values(Vector2{1080, 1920}, Vector2{1080, 2340}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
