#include <gtest/gtest.h>

#include "ModeFixture.h"
#include "content/ElementType.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Material.h"
#include "modes/PixelManager.h"

namespace {

using content::LevelInfo;

class PixelModeTest : public ModeTest {
protected:
    modes::PixelManager& Pixels() {
        auto* p = dynamic_cast<modes::PixelManager*>(Screen().presenter.get());
        EXPECT_NE(p, nullptr);
        return *p;
    }
    int Grid() { return static_cast<int>(Pixels().pixelMaterial->GetFloat("_PixelCountU")); }
    engine::Button* Sharpen() { return Pixels().pixelateButton; }
    void Tap(engine::Button* button) { TapObject(button); }
    LevelInfo Task(int openedPictures) {
        LevelInfo info("fruit_food", 1);
        info.openedPictures = openedPictures;
        return info;
    }
};

struct ResumeCase {
    int opened;
    int grid;  // the sample build's stages: 12, 18, 28, 80
    bool buttonLive;
};

class PixelResumeTest : public PixelModeTest, public ::testing::WithParamInterface<ResumeCase> {};

// A resumed task shows its saved stage at once, and the last stage leaves
// nothing to buy; what the screen shows goes from blocky to sharp.
TEST_P(PixelResumeTest, ShowsTheSavedStageAtOnce) {
    const ResumeCase& c = GetParam();
    BootSample({}, true);
    Open(Task(c.opened));
    EXPECT_EQ(Grid(), c.grid);
    EXPECT_EQ(Sharpen()->interactable, c.buttonLive);
    WaitForBoard();
    const engine::Rect r = PictureRect();
    const float block = r.width / static_cast<float>(c.grid);
    const int run = ShortestRun(*Shot(), r);
    EXPECT_GE(run, static_cast<int>(block) - 1) << "no detail finer than a block";
    if (c.grid == 80) {
        EXPECT_LT(run, static_cast<int>(r.width / 18)) << "sharper than any mosaic stage";
    }
    Keep("pixel-stage-" + std::to_string(c.opened) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Stages, PixelResumeTest,
                         ::testing::Values(ResumeCase{0, 12, true}, ResumeCase{1, 18, true}, ResumeCase{3, 80, false}));

// The blocks are flat squares lined up with the picture whatever the grid:
// every point inside a block shows the block's colour.
TEST_F(PixelModeTest, BlocksAreFlatAndAlignedAtAnyGrid) {
    BootSample({}, true);
    Open(Task(0));
    WaitForBoard();
    for (int grid : {5, 7, 12, 13, 31}) {
        Pixels().SetPixelGrid(grid);
        const auto shot = Shot();
        const engine::Rect r = PictureRect();
        const float cell = r.width / static_cast<float>(grid);
        const engine::Rect button = engine::RectTransformUtility::ScreenRect(driver->Find("Canvas/Task/ModeButton"));
        int uneven = 0;
        for (int by = 0; by < grid; ++by)
            for (int bx = 0; bx < grid; ++bx) {
                const float x0 = r.x + bx * cell, y0 = r.y + by * cell;
                // The sharpen button covers the corner.
                if (x0 + cell > button.x && y0 < button.yMax()) continue;
                engine::Color32 centre = shot->GetPixel32(static_cast<int>(x0 + cell / 2), static_cast<int>(y0 + cell / 2));
                for (float fx : {0.2f, 0.8f})
                    for (float fy : {0.2f, 0.8f})
                        uneven += !(shot->GetPixel32(static_cast<int>(x0 + cell * fx), static_cast<int>(y0 + cell * fy)) == centre);
            }
        EXPECT_EQ(uneven, 0) << "grid " << grid;
    }
}

// One paid sharpening: the button rests during the animation, a second tap
// does nothing, and the coins go only when the picture has reached the next stage.
TEST_F(PixelModeTest, SharpeningChargesWhenTheAnimationEnds) {
    BootSample();
    Open(Task(0));
    WaitForBoard();
    const int before = Coins();
    Tap(Sharpen());
    EXPECT_EQ(SoundsNamed("pixelate"), 1);
    EXPECT_FALSE(Sharpen()->interactable);
    driver->Seconds(0.2f);
    EXPECT_LT(Grid(), 12) << "the first phase goes coarser";
    Tap(Sharpen());
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(Record().openedPictures, 0);
    ASSERT_TRUE(driver->RunUntil([&] { return Sharpen()->interactable; }, 3));
    EXPECT_EQ(Grid(), 18);
    EXPECT_EQ(Coins(), before - data->pixelateCost);
    EXPECT_EQ(Record().openedPictures, 1);
    EXPECT_EQ(SoundsNamed("pixelate"), 1);
}

// Resumed at stage 1, the next sharpening goes on to the third stage; the last
// one leaves the button off for good.
TEST_F(PixelModeTest, LastStageDisablesTheButton) {
    BootSample();
    Open(Task(1));
    WaitForBoard();
    Tap(Sharpen());
    ASSERT_TRUE(driver->RunUntil([&] { return Record().openedPictures == 2; }, 3));
    EXPECT_EQ(Grid(), 28);
    ASSERT_TRUE(Sharpen()->interactable);
    Tap(Sharpen());
    ASSERT_TRUE(driver->RunUntil([&] { return Record().openedPictures == 3; }, 3));
    EXPECT_EQ(Grid(), 80);
    EXPECT_FALSE(Sharpen()->interactable);
}

TEST_F(PixelModeTest, TooFewCoinsChangeNothing) {
    BootSample([](content::DataManager& d) { d.startCoins = 3; });
    Open(Task(0));
    WaitForBoard();
    Tap(Sharpen());
    driver->Seconds(1.5f);
    EXPECT_EQ(SoundsNamed("wrong"), 1);
    EXPECT_EQ(SoundsNamed("pixelate"), 0);
    EXPECT_EQ(Grid(), 12);
    EXPECT_EQ(Coins(), 3);
    EXPECT_EQ(Record().openedPictures, 0);
}

// Two equal stages: the picture goes straight to the stage instead of dividing by nothing.
TEST_F(PixelModeTest, EqualStagesSkipTheFinerPhase) {
    BootSample([](content::DataManager& d) { d.pixelateSecond = d.pixelateFirst; });
    Open(Task(0));
    WaitForBoard();
    const int before = Coins();
    Tap(Sharpen());
    ASSERT_TRUE(driver->RunUntil([&] { return Record().openedPictures == 1; }, 2));
    EXPECT_EQ(Grid(), 12);
    EXPECT_EQ(Coins(), before - data->pixelateCost);
    EXPECT_TRUE(Sharpen()->interactable);
}

// Leaving the level mid-animation costs nothing and keeps the stage.
TEST_F(PixelModeTest, LeavingMidAnimationChargesNothing) {
    BootSample();
    Open(Task(0));
    WaitForBoard();
    const int before = Coins();
    Tap(Sharpen());
    driver->Seconds(0.3f);
    engine::SceneManager::LoadScene(0);
    driver->Seconds(1.5f);
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(data->saveInstance()->GetDirectoryState("fruit_food")->openedPictures, 0);
}

// With the cleaning buttons removed the picture itself sharpens, the tutorial
// points at it, and the corner button (which would do nothing) is not shown.
TEST_F(PixelModeTest, PictureIsTheButtonWithoutCleaningButtons) {
    BootSample([](content::DataManager& d) { d.removeCleaningButtons = true; });
    Open(Task(0));
    EXPECT_EQ(level::LevelManager::lastEducationRequest, content::ElementType::education_pixelate_image);
    EXPECT_FALSE(driver->IsActive("Canvas/Task/ModeButton"));
    WaitForBoard();
    TapObject(Picture());
    ASSERT_TRUE(driver->RunUntil([&] { return Record().openedPictures == 1; }, 3));
    EXPECT_EQ(Grid(), 18);
}

// At a desk Space sharpens, and typed letters still reach the pool.
TEST_F(PixelModeTest, SpaceSharpensAndLettersStillType) {
    BootSample();
    Open(Task(0));
    EXPECT_EQ(level::LevelManager::lastEducationRequest, content::ElementType::education_pixelate_button);
    WaitForBoard();
    driver->Key("space");
    ASSERT_TRUE(driver->RunUntil([&] { return Record().openedPictures == 1; }, 3));
    driver->Type("a");
    EXPECT_EQ(Slots().substr(0, 1), "A");
}

}  // namespace
