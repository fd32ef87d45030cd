/*
 * Boots the game at a given screen shape, opens a level and checks how the letter grid and the
 * screen elements are fitted to it, with and without an ad banner. The banner is faked through the
 * solver's static hooks, which have to be in place before the level loads because the new screen
 * asks for them as it opens. Later steps then call the solver directly to reduce or restore the
 * layout. State is shared through statics of the solver and the answer manager, which outlive a
 * scene, so some checks look for leftovers from an earlier screen.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "content/CommonResources.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "modes/ChoseAnAnswerManager.h"
#include "ui/ResolutionSolver.h"

namespace {

using ui::ResolutionSolver;

struct ShapeCase {
    int width, height;
    bool thirdRow;
    // Longer side over shorter, so 1080x1920 and 1920x1080 both expect 1920 / 1080 = 1.7777778.
    float ratio;
    // Rounded to whole units: 2340 is 1.21875 times 1920, and 1298 x 1.21875 = 1581.94 gives 1582.
    int canvasWidth;
    // Narrows as the ratio grows, with 5 added on a tall screen: 92 x 1.7778 / 2.1667 = 75.5, and
    // 75 + 5 = 80. A third row widens 92 by half, to 138.
    int sizeX;
    bool tall;
};

// The task screen fitted to phone shapes with a pool of 14 letters.
class ResolutionSolverTest : public LevelTest {
protected:
    // The banner loaded before the level opens, if any (set after the boot,
    // which resets the game's statics).
    void Open(int width, int height, bool thirdRow = false, bool bannerOnTop = false,
              ResolutionSolver::Banner loaded = {}) {
        Boot(
            [&](content::DataManager& d) {
                d.fullLettersCount = 14;
                d.isThirdRowRequired = thirdRow;
                // Ads are on in each test here, so whether room is made depends on what the banner
                // hook reports.
                d.adsSettings.adMobBanner = true;
                d.adsSettings.bannerOnTop = bannerOnTop;
            },
            width, height);
        // Captured by value because the hook is kept after this method returns and can be asked
        // again by a later scene or reduction.
        ResolutionSolver::banner = [loaded] { return loaded; };
        ResolutionSolver::showBanner = [this] { ++shown; };
        Play("flags");
        solver = ResolutionSolver::Current();
        ASSERT_NE(solver, nullptr);
        ASSERT_NE(solver->layout, nullptr);
    }

    // The shifts the banner gave the tagged elements, in canvas units.
    float Moved(const std::string& path) { return driver->Find(path)->transform.localPosition.y; }

    // Belongs to the open level scene; fetch it again after a scene load.
    ResolutionSolver* solver = nullptr;
    int shown = 0;
};

class ScreenShapes : public ResolutionSolverTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ScreenShapes, SizesTheCellsFromTheShapeAndTheRows) {
    const ShapeCase& c = GetParam();
    Open(c.width, c.height, c.thirdRow);
    EXPECT_FLOAT_EQ(Common::CheckScreenRatio(), c.ratio);
    EXPECT_FLOAT_EQ(ResolutionSolver::ratio, c.ratio);
    EXPECT_EQ(solver->canvasWidth, c.canvasWidth);
    EXPECT_EQ(solver->sizeX, c.sizeX);
    EXPECT_EQ(ResolutionSolver::ratio2, c.tall);
    EXPECT_EQ(solver->cells.x, c.sizeX);
    EXPECT_EQ(solver->cells.y, c.thirdRow ? 100 : 150);
    // Only a lower bound: the grid may use more rows than the setting asks for.
    EXPECT_EQ(solver->layout->constraintCount >= (c.thirdRow ? 3 : 2), true);
    EXPECT_EQ(solver->layout->childAlignment, engine::TextAnchor::MiddleCenter);
    // A very tall screen enlarges the canvas's reference.
    auto* scaler = driver->Find("/Canvas")->GetComponent<engine::CanvasScaler>();
    EXPECT_FLOAT_EQ(scaler->referenceResolution.y, c.tall ? 1298.0f + 120.0f : 1298.0f);
    // No banner has loaded: nothing moved.
    EXPECT_EQ(Moved("Canvas/TopBar"), 0);
    EXPECT_FALSE(modes::ChoseAnAnswerManager::shiftForBanner);
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapes,
                         ::testing::Values(ShapeCase{1080, 1920, false, 1.7777778f, 1298, 92, false},
                                           ShapeCase{1080, 1920, true, 1.7777778f, 1298, 138, false},
                                           // exactly 2.0 counts as tall: 82 + 5
                                           ShapeCase{1080, 2160, false, 2.0f, 1460, 87, true},
                                           ShapeCase{1080, 2340, false, 2.1666667f, 1582, 80, true},
                                           // held sideways the ratio is the same
                                           ShapeCase{1920, 1080, false, 1.7777778f, 2308, 92, false}));

TEST_F(ResolutionSolverTest, TopBannerMovesTheTopBarAndTheTaskElementsBelowItAndBack) {
    Open(1080, 1920, false, true, {true, 150});
    EXPECT_EQ(shown, 1);
    // The 150 pixels become canvas units: 150 x 1298 / 1920 = 101.40625. Elements below the top
    // bar move 18 less, 83.40625.
    EXPECT_FLOAT_EQ(ResolutionSolver::shift.y, 101.40625f);
    EXPECT_FLOAT_EQ(Moved("Canvas/TopBar"), -101.40625f);
    for (const char* path : {"Canvas/Task", "Canvas/Answer", "Canvas/Clean", "Canvas/Letters"})
        EXPECT_FLOAT_EQ(Moved(path), -83.40625f) << path;
    EXPECT_EQ(solver->cells.y, 110);
    EXPECT_EQ(solver->layout->childAlignment, engine::TextAnchor::UpperCenter);
    EXPECT_TRUE(modes::ChoseAnAnswerManager::shiftForBanner);
    EXPECT_FLOAT_EQ(modes::ChoseAnAnswerManager::bannerShift, 101.40625f);

    // The banner is closed: everything goes back where it was.
    solver->DefaultSize();
    for (const char* path : {"Canvas/TopBar", "Canvas/Task", "Canvas/Answer", "Canvas/Clean", "Canvas/Letters"})
        EXPECT_FLOAT_EQ(Moved(path), 0) << path;
    EXPECT_EQ(solver->cells.y, 150);
    EXPECT_EQ(solver->layout->childAlignment, engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(modes::ChoseAnAnswerManager::shiftForBanner);
}

TEST_F(ResolutionSolverTest, BottomBannerOnlyShrinksTheCellsToTheTop) {
    for (bool thirdRow : {false, true}) {
        Open(1080, 1920, thirdRow, false, {true, 150});
        EXPECT_EQ(shown, 1);
        // The counter is a fixture member that a new boot does not clear, so the second pass would
        // otherwise see 2.
        shown = 0;
        EXPECT_EQ(solver->cells.y, thirdRow ? 76 : 110);
        EXPECT_EQ(solver->layout->childAlignment, engine::TextAnchor::UpperCenter);
        for (const char* path : {"Canvas/TopBar", "Canvas/Task", "Canvas/Answer", "Canvas/Clean", "Canvas/Letters"})
            EXPECT_EQ(Moved(path), 0) << path;
        EXPECT_EQ(ResolutionSolver::shift.y, 0);
        // The pool's tiles keep to the shorter cells.
        driver->Seconds(1.2f);
        EXPECT_LE(solver->layout->cellSize.y, solver->cells.y);
    }
}

TEST_F(ResolutionSolverTest, NoLoadedBannerOrNoAdsLeavesTheScreenAsBuilt) {
    Open(1080, 1920, false, true, {true, 150});
    // Set by hand so that the check below proves the new screen clears a stale flag.
    modes::ChoseAnAnswerManager::shiftForBanner = true;
    ResolutionSolver::banner = [] { return ResolutionSolver::Banner{false, 0}; };
    engine::SceneManager::LoadScene(1);
    driver->Frames(2);
    solver = ResolutionSolver::Current();
    ASSERT_NE(solver, nullptr);
    EXPECT_FALSE(modes::ChoseAnAnswerManager::shiftForBanner) << "a banner that has not loaded takes no room";
    EXPECT_EQ(solver->cells.y, 150);
    EXPECT_EQ(Moved("Canvas/TopBar"), 0);

    // A restore on a screen that made no room moves nothing, though an earlier
    // screen's shift is kept; nor does a second one after a reduction.
    solver->DefaultSize();
    // Applying the kept shift here would lift the bar to +101.40625.
    EXPECT_EQ(Moved("Canvas/TopBar"), 0);
    EXPECT_EQ(Moved("Canvas/Letters"), 0);
    ResolutionSolver::banner = [] { return ResolutionSolver::Banner{true, 150}; };
    solver->ReduceSizeForBanner();
    solver->ReduceSizeForBanner();
    EXPECT_FLOAT_EQ(Moved("Canvas/TopBar"), -101.40625f) << "a second reduction moves nothing more";
    // Only the first restore may act; a second shift back would leave the bar above its place.
    solver->DefaultSize();
    solver->DefaultSize();
    EXPECT_EQ(Moved("Canvas/TopBar"), 0);
}

}  // namespace
