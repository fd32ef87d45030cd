#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/gfx/Texture2D.h"

namespace {

// The screen as a machine that draws from nothing shows it (drawn a few times,
// so its copies of scaled pictures are made as the running one's are).
void FreshCapture(engine::Texture2D& shot) {
    engine::Backend* own = engine::Application::GetBackend();
    engine::HeadlessBackend fresh(1080, 1920);
    engine::Application::SetBackend(&fresh);
    engine::Application::Step();
    for (int i = 0; i < 3; ++i) fresh.Renderer().Draw(1080, 1920, true);
    fresh.Capture(shot);
    engine::Application::SetBackend(own);
}

}  // namespace

// A menu with nothing moving is drawn once and then left alone; a tap draws again.
TEST_F(MenuTest, StillMenuPresentsNoFrameUntilTapped) {
    Boot(std::string(PQ_FIXTURES_DIR) + "/menu", 1080, 1920, true);
    driver->Seconds(1);
    int before = engine::Application::PresentedFrames();
    driver->Seconds(2);
    EXPECT_EQ(engine::Application::PresentedFrames(), before);
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/Play"));
    driver->Frames(2);
    EXPECT_GT(engine::Application::PresentedFrames(), before);
}

// Frames left undrawn leave the screen exactly as a full draw shows it.
TEST_F(MenuTest, SkippedFramesShowWhatAFullDrawShows) {
    Boot(std::string(PQ_FIXTURES_DIR) + "/menu", 1080, 1920, true);
    OpenBrowser();
    driver->Seconds(2);
    engine::Texture2D kept(1, 1);
    ASSERT_TRUE(engine::Application::GetBackend()->Capture(kept));
    engine::Texture2D fresh(1, 1);
    FreshCapture(fresh);
    ASSERT_EQ(kept.width(), fresh.width());
    ASSERT_EQ(kept.height(), fresh.height());
    EXPECT_TRUE(kept.GetPixels32() == fresh.GetPixels32());
}

// The menu's one idle motion (Play breathes every few seconds) draws frames
// only while it moves: between two breaths the still menu presents none.
TEST_F(MenuTest, IdleMenuDrawsOnlyWhilePlayBreathes) {
    Boot(std::string(PQ_FIXTURES_DIR) + "/menu", 1080, 1920, true);
    engine::GameObject* play = driver->Find("Canvas/Buttons/Play");
    ASSERT_NE(play, nullptr);
    // Tenths of a second, each marked with the frames presented in it and whether Play was off its size.
    std::vector<std::pair<int, bool>> tenths;
    for (int i = 0; i < 200; ++i) {
        int before = engine::Application::PresentedFrames();
        bool moved = false;
        for (int f = 0; f < 6; ++f) {
            driver->Frames(1);
            moved = moved || play->transform.localScale.x != 1;
        }
        tenths.push_back({engine::Application::PresentedFrames() - before, moved});
    }
    int breaths = 0, stillTenthsDrawn = 0;
    for (size_t i = 10; i < tenths.size(); ++i) {
        if (tenths[i].second && !tenths[i - 1].second) ++breaths;
        // A tenth with Play at rest, whose neighbours are at rest too, draws nothing.
        bool restAround = !tenths[i].second && !tenths[i - 1].second && (i + 1 == tenths.size() || !tenths[i + 1].second);
        if (restAround && tenths[i].first > 0) ++stillTenthsDrawn;
    }
    EXPECT_GE(breaths, 3) << "a breath every few seconds over 20 s";
    EXPECT_LE(breaths, 6);
    EXPECT_EQ(stillTenthsDrawn, 0) << "no frame between breaths";
    int drawnWhileBreathing = 0;
    for (const auto& [frames, moved] : tenths) drawnWhileBreathing += moved ? frames : 0;
    EXPECT_GT(drawnWhileBreathing, 0);
}

// Left alone, Play breathes a few times and then rests: the menu presents no
// frame at all until a key or a touch, which starts the breathing again.
TEST_F(MenuTest, IdleMenuRestsAfterAFewBreathsUntilTheNextKey) {
    Boot(std::string(PQ_FIXTURES_DIR) + "/menu", 1080, 1920, true);
    engine::GameObject* play = driver->Find("Canvas/Buttons/Play");
    ASSERT_NE(play, nullptr);
    // Breaths begun within the given seconds, counted in steps of a tenth.
    auto Breaths = [&](float seconds) {
        int breaths = 0;
        bool was = false;
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
            bool moved = false;
            for (int f = 0; f < 6; ++f) {
                driver->Frames(1);
                moved = moved || play->transform.localScale.x != 1;
            }
            breaths += moved && !was;
            was = moved;
        }
        return breaths;
    };
    EXPECT_EQ(Breaths(20), 3);
    int before = engine::Application::PresentedFrames();
    EXPECT_EQ(Breaths(15), 0);
    EXPECT_EQ(engine::Application::PresentedFrames(), before) << "a resting menu draws nothing";
    driver->Key("a");
    EXPECT_EQ(Breaths(15), 3);
}

// A first start opens the language list over the consent card, both over Play:
// nothing under them moves, so over the seconds the player reads the list the
// window presents no frame (Play breathing hidden under them would redraw the
// whole window a second at a time).
TEST_F(MenuTest, NothingMovesUnderTheFirstStartsLanguageList) {
    app::Driver::Options options;
    options.backend = engine::CreateHeadlessBackend(1080, 1920);
    options.language.clear();
    options.seed = 11;
    driver = std::make_unique<app::Driver>(std::move(options));
    ASSERT_TRUE(driver->Booted()) << driver->BootError();
    driver->Seconds(1);
    ASSERT_TRUE(driver->IsActive("Canvas/LanguagePopup")) << "a first start asks for the language";
    engine::GameObject* play = driver->Find("Canvas/Buttons/Play");
    ASSERT_NE(play, nullptr);
    const int before = engine::Application::PresentedFrames();
    bool moved = false;
    for (int i = 0; i < 20 * 60; ++i) {
        driver->Frames(1);
        moved = moved || play->transform.localScale.x != 1;
    }
    EXPECT_FALSE(moved) << "Play breathed under the list";
    EXPECT_EQ(engine::Application::PresentedFrames(), before) << "frames presented under a still popup";
}
