#include <gtest/gtest.h>

#include "../support/OffscreenWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "LevelFixture.h"

namespace {

// Sharing in a real window (SDL's offscreen video driver, so no display is
// needed): the message lands on the system clipboard and the notice says so.
// The window's system libraries load helpers of their own while it runs (input
// method, clipboard), whose allocations cannot be traced once they unload, so
// this test runs outside the leak check; the level's code is checked by the
// headless tests.
class DesktopShareTest : public LevelTest {
protected:
    void SetUp() override {
        testsupport::UseOffscreenVideo();
        testsupport::LeakCheck(false);
    }
    void TearDown() override {
        driver.reset();
        testsupport::LeakCheck(true);
        testsupport::RestoreVideo();
    }
};

TEST_F(DesktopShareTest, MessageGoesToTheClipboard) {
    std::string error;
    std::unique_ptr<engine::Backend> window = engine::CreateWindowBackend(540, 960, false, &error);
    ASSERT_NE(window, nullptr) << error;
    app::Driver::Options options;
    options.assetsDir = assets;
    options.screenWidth = 1080;
    options.screenHeight = 1920;
    options.backend = std::move(window);
    driver = std::make_unique<app::Driver>(std::move(options));
    ASSERT_TRUE(driver->Booted());
    driver->Frames(1);
    data = content::DataManager::Instance();
    ASSERT_NE(data, nullptr);
    Play("six");
    WaitForBoard();
    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Share/Button"));
    driver->Seconds(1.0f);
    char* copied = SDL_GetClipboardText();
    ASSERT_NE(copied, nullptr);
    EXPECT_STREQ(copied, "Guess this picture! https://example.com/quiz");
    SDL_free(copied);
    engine::GameObject* notice = driver->Find("Canvas/Main/ShareNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->GetComponentInChildren<engine::Text>()->text.find("clipboard"), std::string::npos);
}

}  // namespace
