#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"

using engine::Rect;

namespace {

struct ColumnCase {
    int width, height;
    int task;  // of the sample build's flags: 1 "france" on one line, 13 "united states" on two
};

Rect On(app::Driver& driver, const char* path) {
    engine::GameObject* o = driver.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? engine::RectTransformUtility::ScreenRect(o) : Rect{};
}

// The slot cells of the answer, as one rectangle.
Rect SlotsBounds(level::UIManager& screen) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& field : screen.letterFieldsList) {
        const Rect r = engine::RectTransformUtility::ScreenRect(field->gameObject());
        x0 = std::min(x0, r.xMin());
        x1 = std::max(x1, r.xMax());
        y0 = std::min(y0, r.yMin());
        y1 = std::max(y1, r.yMax());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

class LevelColumnTest : public LevelTest, public ::testing::WithParamInterface<ColumnCase> {};

// The picture, the answer row and the pool stand in one column: the slots are
// centred under the picture, and the row's buttons and the pool reach exactly
// to the picture's edges; on a phone the column's margins are the top bar's.
TEST_P(LevelColumnTest, SlotsAreCentredUnderThePictureAndTheColumnKeepsOneMargin) {
    const ColumnCase& c = GetParam();
    assets = "";
    Boot({}, c.width, c.height);
    Play("flags", c.task);
    WaitForBoard();

    const Rect picture = On(*driver, "Canvas/Task");
    const Rect slots = SlotsBounds(Screen());
    EXPECT_NEAR(slots.center().x, picture.center().x, 1.0f) << "the slots are centred under the picture";
    EXPECT_LT(slots.yMax(), picture.yMin());

    const Rect clear = On(*driver, "Canvas/Clean/Clear");
    const Rect erase = On(*driver, "Canvas/Clean/Delete");
    const Rect pool = On(*driver, "Canvas/Letters");
    EXPECT_NEAR(clear.xMin(), picture.xMin(), 1.0f);
    EXPECT_NEAR(pool.xMin(), picture.xMin(), 1.0f);
    EXPECT_NEAR(erase.xMax(), picture.xMax(), 1.0f);
    EXPECT_NEAR(pool.xMax(), picture.xMax(), 1.0f);
    EXPECT_LT(clear.xMax(), slots.xMin());
    EXPECT_GT(erase.xMin(), slots.xMax());

    // A phone's screen is the column and the bar's margins: the menu button and
    // the coins stand over the picture's edges.
    if (static_cast<float>(c.height) / static_cast<float>(c.width) >= 16.0f / 9.0f - 0.01f) {
        EXPECT_NEAR(On(*driver, "Canvas/TopBar/MenuButton").xMin(), picture.xMin(), 1.0f);
        EXPECT_NEAR(On(*driver, "Canvas/TopBar/Coins").xMax(), picture.xMax(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelColumnTest,
                         ::testing::Values(ColumnCase{1080, 1920, 1}, ColumnCase{1080, 1920, 13},
                                           ColumnCase{1080, 2340, 1}, ColumnCase{720, 1280, 13},
                                           ColumnCase{1536, 2048, 1}, ColumnCase{1536, 2048, 13},
                                           ColumnCase{1200, 1920, 1}));

}  // namespace
