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
