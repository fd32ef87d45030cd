#include <gtest/gtest.h>

#include <cstdlib>

#include "LevelFixture.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Resources.h"

namespace {

struct ShotCase {
    int width, height;
    int task;           // of the sample build's flags: 1 "france", 13 "united states"
    std::string typed;  // letters placed before the shot
    bool hints;         // with the hint popup open
    std::string file;
    bool share = false;  // after sharing, with the notice on screen
};

// The level as a player sees it, drawn by the real renderer on the offscreen
// screen. The pictures go to $PQ_SCREENSHOT_DIR when it is set (to look at
// them), else to the run's data folder.
class LevelScreenshotTest : public LevelTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(LevelScreenshotTest, DrawsTheLevelAtPhoneSizes) {
    const ShotCase& c = GetParam();
    assets = "";
    Boot({}, c.width, c.height, true);
    Play("flags", c.task);
    WaitForBoard();
    if (!c.typed.empty()) driver->Type(c.typed);
    if (c.hints) OpenHints();
    if (c.share) {
        OpenHints();
        ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Share/Button"));
        driver->Seconds(0.8f);
    }
    driver->Seconds(0.5f);

    const char* folder = std::getenv("PQ_SCREENSHOT_DIR");
    std::string file = engine::Paths::Join(folder ? folder : driver->DataDir(), c.file);
    std::string error;
    ASSERT_TRUE(engine::SaveScreenshot(*engine::Application::GetBackend(), file, &error)) << error;
    engine::Texture2D shot;
    ASSERT_TRUE(engine::Application::GetBackend()->Capture(shot));
    EXPECT_EQ(shot.width(), c.width);
    EXPECT_EQ(shot.height(), c.height);
    if (c.hints || c.share) return;  // the popup dims the screen, the notice covers it
    // The frame around the picture shows the level colour.
    engine::Vector2 frame = engine::RectTransformUtility::ScreenRect(driver->Find("Canvas/Task")).min() + engine::Vector2{6, 200};
    engine::Color seen = shot.GetPixel(static_cast<int>(frame.x), static_cast<int>(frame.y));
    engine::Color want = level::UIManager::levelColor;
    EXPECT_NEAR(seen.r, want.r, 0.02f);
    EXPECT_NEAR(seen.g, want.g, 0.02f);
    EXPECT_NEAR(seen.b, want.b, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Phones, LevelScreenshotTest,
    ::testing::Values(ShotCase{1080, 1920, 1, "fra", false, "level-1080x1920-one-line.png"},
                      ShotCase{1080, 1920, 13, "unit", false, "level-1080x1920-two-lines.png"},
                      ShotCase{1080, 2340, 1, "fra", false, "level-1080x2340-one-line.png"},
                      ShotCase{1080, 2340, 13, "unit", false, "level-1080x2340-two-lines.png"},
                      ShotCase{1080, 1920, 1, "", true, "level-1080x1920-hints.png"},
                      ShotCase{1080, 2340, 13, "", true, "level-1080x2340-hints.png"},
                      ShotCase{1080, 1920, 1, "", false, "level-1080x1920-shared.png", true}));

}  // namespace
