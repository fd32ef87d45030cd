#include <gtest/gtest.h>

#include <cstdlib>

#include "../level/LevelFixture.h"
#include "ads/AdMob.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/gfx/Texture2D.h"

namespace {

using engine::GameObject;

struct ShotCase {
    int width, height;
    std::string language;  // of the sample build, "" for its first
};

// The ads as a player sees them on the sample build, drawn by the real
// renderer: the banner under the task, the hints popup's coins side, the
// rewarded video and the interstitial over the game, and the win popup with
// its multiplier. The pictures go to $PQ_SCREENSHOT_DIR when it is set.
class AdScreenshotTest : public LevelTest, public ::testing::WithParamInterface<ShotCase> {
protected:
    void Shot(const std::string& what) {
        const ShotCase& c = GetParam();
        const char* folder = std::getenv("PQ_SCREENSHOT_DIR");
        const std::string name = "ads-" + std::to_string(c.width) + "x" + std::to_string(c.height) + "-" +
                                 (c.language.empty() ? "english" : c.language) + "-" + what + ".png";
        std::string error;
        ASSERT_TRUE(engine::SaveScreenshot(*engine::Application::GetBackend(),
                                           engine::Paths::Join(folder ? folder : driver->DataDir(), name), &error))
            << error;
    }

    // How many rows up from the bottom edge the banner's white reaches (beside its mark).
    static int WhiteRows(const engine::Texture2D& shot) {
        int rows = 0;
        for (int y = 0; y < shot.height(); ++y) {
            const engine::Color c = shot.GetPixel(2, y);
            if (c.r < 0.9f || c.g < 0.9f || c.b < 0.9f) break;
            ++rows;
        }
        return rows;
    }
};

TEST_P(AdScreenshotTest, DrawsEveryAdScreen) {
    const ShotCase& c = GetParam();
    BootSample(c.width, c.height, c.language);
    driver->Seconds(1.2f);  // the banner has loaded
    Play("flags", 1);
    WaitForBoard();
    driver->Seconds(0.5f);
    engine::Texture2D shot;
    ASSERT_TRUE(engine::Application::GetBackend()->Capture(shot));
    // The banner's white strip along the bottom, as high as the wrapper asked.
    EXPECT_NEAR(WhiteRows(shot), ads::AdMob::bannerHeight, 6);
    Shot("banner");

    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/GetCoins"));
    driver->Seconds(0.5f);
    Shot("coins-side");

    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/ADcanvas/AdButton"));
    driver->Seconds(2.2f);
    Shot("rewarded");
    driver->Seconds(3.2f);
    Shot("rewarded-earned");
    ASSERT_TRUE(driver->Tap("AdNetwork/Card/Top/Close"));
    driver->Seconds(0.5f);
    Shot("coins-cooldown");
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/ADcanvas/Close"));

    ASSERT_TRUE(ads::AdMob::ShowAdMobAD());
    driver->Seconds(1.0f);
    Shot("interstitial");
    driver->Seconds(2.5f);
    Shot("interstitial-close");
    ASSERT_TRUE(driver->Tap("AdNetwork/Card/Top/Close"));

    driver->Type(c.language == "russian" ? "франция" : "france");
    ASSERT_TRUE(driver->RunUntil([&] { return driver->IsActive("Main/WinPopup/Buttons/MultiplyCoins"); }, 8));
    driver->Seconds(0.6f);
    Shot("win-x2");

    GameObject* twice = driver->Find("Main/WinPopup/Buttons/MultiplyCoins");
    ASSERT_NE(twice, nullptr);
    const int coins = data->GetCoinsCount();
    TapObject(twice);
    driver->Seconds(5.3f);
    ASSERT_TRUE(driver->Tap("AdNetwork/Card/Top/Close"));
    driver->Seconds(0.5f);
    EXPECT_EQ(data->GetCoinsCount(), coins + 20);
    EXPECT_EQ(driver->TextAt("Main/WinPopup/Middle/Reward/Text"), "+40") << "a gain reads as one";
    Shot("win-multiplied");
}

INSTANTIATE_TEST_SUITE_P(Screens, AdScreenshotTest,
                         ::testing::Values(ShotCase{1080, 1920, ""}, ShotCase{1080, 2340, ""},
                                           ShotCase{1536, 2048, ""}, ShotCase{1080, 1920, "russian"},
                                           ShotCase{1080, 2340, "russian"}, ShotCase{1536, 2048, "russian"}));

}  // namespace
