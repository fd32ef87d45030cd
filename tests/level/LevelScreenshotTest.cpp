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
    std::string answer = "";    // in place of the task's own answer
    std::string language = "";  // of the sample build, when not the first
};

// The level as a player sees it, drawn by the real renderer on the offscreen
// screen. The pictures go to $PQ_SCREENSHOT_DIR when it is set (to look at
// them), else to the run's data folder.
class LevelScreenshotTest : public LevelTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(LevelScreenshotTest, DrawsTheLevelAtPhoneSizes) {
    const ShotCase& c = GetParam();
    BootSample(c.width, c.height, c.language);
    if (!c.answer.empty())
        for (auto& category : data->levelsData)
            if (category.name == "flags") category.Levels[static_cast<size_t>(c.task - 1)].rightAnswer = c.answer;
    Play("flags", c.task);
    if (!c.answer.empty()) driver->Seconds(1.0f);  // a long pool takes longer to appear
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
                      ShotCase{1080, 1920, 1, "", false, "level-1080x1920-shared.png", true},
                      ShotCase{1536, 2048, 1, "fra", false, "level-1536x2048-one-line.png"},
                      ShotCase{1536, 2048, 13, "unit", false, "level-1536x2048-two-lines.png"},
                      // the longest answer the board takes, on three lines with a pool of four rows
                      ShotCase{1080, 1920, 1, "unit", false, "level-1080x1920-long.png", false,
                               "bosnia and herzegovina and liechtenstein"},
                      ShotCase{1080, 2340, 1, "unit", false, "level-1080x2340-long.png", false,
                               "bosnia and herzegovina and liechtenstein"},
                      ShotCase{1536, 2048, 1, "unit", false, "level-1536x2048-long.png", false,
                               "bosnia and herzegovina and liechtenstein"},
                      ShotCase{1080, 1920, 1, "", false, "level-1080x1920-russian.png", false, "", "russian"},
                      ShotCase{1080, 1920, 1, "", false, "level-1080x1920-russian-long.png", false,
                               "\xD1\x81\xD0\xBE\xD0\xB5\xD0\xB4\xD0\xB8\xD0\xBD\xD1\x91\xD0\xBD\xD0\xBD"
                               "\xD1\x8B\xD0\xB5 \xD1\x88\xD1\x82\xD0\xB0\xD1\x82\xD1\x8B "
                               "\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x80\xD0\xB8\xD0\xBA\xD0\xB8",
                               "russian"}));

}  // namespace
