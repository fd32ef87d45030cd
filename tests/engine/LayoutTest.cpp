/*
 * Places children with the grid and horizontal layout groups and compares the result with
 * positions worked out by hand. Each test fills a 400 x 300 panel, sets the group's fields and
 * runs the layout, either directly through SetLayout or as part of a frame. TopLeftOf converts
 * every result to a distance from the panel's top-left corner with y pointing down, so expected
 * values can be read as rows and columns.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;

namespace {
class LayoutTest : public EngineTest {
protected:
    // A 400 x 300 panel whose local rectangle runs from (-200, -150) to (200, 150).
    GameObject* Panel(int children) {
        GameObject* panel = GameObject::Create("Panel");
        panel->transform.isRect = true;
        panel->transform.sizeDelta = {400, 300};
        // The grid replaces this 50 x 40 size with its cell size, while a row that does not
        // control the width keeps the 50.
        for (int i = 0; i < children; ++i) GameObject::Create(std::to_string(i), panel)->transform.sizeDelta = {50, 40};
        return panel;
    }
    // A child's lower-left corner relative to the panel's top-left corner (y down).
    static Vector2 TopLeftOf(GameObject* panel, int i) {
        GameObject* c = panel->GetChild(i);
        // RectMin is the lower-left corner, so the height is added to reach the top edge. The
        // panel's left edge is at x = -200 and its top at y = 150: a 100 x 50 child with its
        // minimum at (-200, 100) gives (0, 0).
        Vector2 local = c->LocalToWorld().Apply(c->RectMin());
        Vector2 size = c->RectSize();
        return {local.x + 200, 150 - (local.y + size.y)};
    }
};
}  // namespace

TEST_F(LayoutTest, GridStartCornerAlignmentAndFixedRows) {
    struct Case {
        GridLayoutGroup::Corner corner;
        TextAnchor alignment;
        GridLayoutGroup::Constraint constraint;
        // The number of rows or columns to hold fixed; the Flexible cases leave it at 0.
        int count;
        std::vector<Vector2> expected;  // top-left of children 0..4 from the panel's top-left
    };
    using G = GridLayoutGroup;
    // n cells in a row take 110 * n - 10 units: three take 320 and fit, four would take 430.
    // Starting at a lower corner fills the bottom row first, so child 0 is at y = 60. In the last
    // case two columns and three rows make a 210 x 170 block, and aligning it to the lower right
    // leaves 400 - 210 = 190 and 300 - 170 = 130 before it.
    const std::vector<Case> cases = {
        // 5 cells of 100 x 50, spacing 10: 3 columns fit in 400.
        {G::Corner::UpperLeft, TextAnchor::UpperLeft, G::Constraint::Flexible, 0,
         {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
        {G::Corner::UpperRight, TextAnchor::UpperLeft, G::Constraint::Flexible, 0,
         {{220, 0}, {110, 0}, {0, 0}, {220, 60}, {110, 60}}},
        {G::Corner::LowerLeft, TextAnchor::UpperLeft, G::Constraint::Flexible, 0,
         {{0, 60}, {110, 60}, {220, 60}, {0, 0}, {110, 0}}},
        // Centred: the 320 x 110 block sits in the middle of 400 x 300.
        {G::Corner::UpperLeft, TextAnchor::MiddleCenter, G::Constraint::Flexible, 0,
         {{40, 95}, {150, 95}, {260, 95}, {40, 155}, {150, 155}}},
        // Two fixed rows: three columns, the second row shorter.
        {G::Corner::UpperLeft, TextAnchor::UpperLeft, G::Constraint::FixedRowCount, 2,
         {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
        // One fixed row: all five in a row even past the width.
        {G::Corner::UpperLeft, TextAnchor::UpperLeft, G::Constraint::FixedRowCount, 1,
         {{0, 0}, {110, 0}, {220, 0}, {330, 0}, {440, 0}}},
        {G::Corner::UpperLeft, TextAnchor::LowerRight, G::Constraint::FixedColumnCount, 2,
         {{190, 130}, {300, 130}, {190, 190}, {300, 190}, {190, 250}}},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        GameObject* panel = Panel(5);
        auto* grid = panel->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 10};
        grid->startCorner = c.corner;
        grid->childAlignment = c.alignment;
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->SetLayout();
        for (int i = 0; i < 5; ++i) {
            Vector2 at = TopLeftOf(panel, i);
            EXPECT_NEAR(at.x, c.expected[i].x, 1e-3) << "case " << k << " child " << i;
            EXPECT_NEAR(at.y, c.expected[i].y, 1e-3) << "case " << k << " child " << i;
            EXPECT_EQ(panel->GetChild(i)->RectSize(), (Vector2{100, 50}));
        }
        // Destruction takes effect at the end of a frame, so one has to run for the next case to
        // start without this panel.
        Object::Destroy(panel);
        Frames(1);
    }
}

TEST_F(LayoutTest, GridSkipsInactiveChildrenAndRunsInTheLayoutPass) {
    GameObject* panel = Panel(3);
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    panel->GetChild(0)->SetActive(false);
    // SetLayout is not called here, so the frame itself has to run the layout. Child 1 takes the
    // first cell and child 2 the second, at x = 100 because no spacing is set.
    Frames(1);
    EXPECT_NEAR(TopLeftOf(panel, 1).x, 0, 1e-3);
    EXPECT_NEAR(TopLeftOf(panel, 2).x, 100, 1e-3);
}

TEST_F(LayoutTest, HorizontalLayoutSpacingPaddingAndExpansion) {
    GameObject* panel = Panel(3);
    auto* row = panel->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    // The first value is the left padding and the third the top one, so the row starts at x = 20
    // and y = 5.
    row->padding = {20, 0, 5, 0};
    row->childForceExpandWidth = false;
    row->childAlignment = TextAnchor::UpperLeft;
    row->SetLayout();
    EXPECT_NEAR(TopLeftOf(panel, 0).x, 20, 1e-3);
    // Each child starts 50 of width plus 10 of spacing after the one before: 20, 80, 140.
    EXPECT_NEAR(TopLeftOf(panel, 1).x, 80, 1e-3);
    EXPECT_NEAR(TopLeftOf(panel, 2).x, 140, 1e-3);
    EXPECT_NEAR(TopLeftOf(panel, 2).y, 5, 1e-3);

    row->childAlignment = TextAnchor::MiddleCenter;
    row->SetLayout();
    // 170 wide block centred in 380 after the left padding; 40 high in 295.
    EXPECT_NEAR(TopLeftOf(panel, 0).x, 20 + 105, 1e-3);
    // The offsets are half of the free space: (380 - 170) / 2 = 105 across and (295 - 40) / 2 =
    // 127.5 down.
    EXPECT_NEAR(TopLeftOf(panel, 0).y, 5 + 127.5, 1e-3);

    row->childForceExpandWidth = true;
    row->childControlWidth = true;
    row->childAlignment = TextAnchor::UpperLeft;
    row->SetLayout();
    // 380 - 2 * 10 spacing shared by three: each 120 wide.
    EXPECT_NEAR(panel->GetChild(0)->RectSize().x, 120, 1e-3);
    // Two widths of 120 and two gaps of 10 lie before the third child, 260 in all.
    EXPECT_NEAR(TopLeftOf(panel, 2).x, 20 + 260, 1e-3);
}
