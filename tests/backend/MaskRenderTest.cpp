#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiBuilders.h"

using namespace engine;

namespace {

// A mask window in the middle of the screen and a red element half inside it,
// half below it.
class MaskRenderTest : public RenderTest {
protected:
    void Build() {
        GameObject* canvas = MakeCanvas(Color::Black());
        window = Element(canvas, {0.5f, 0.5f}, {400, 400});
        window->AddComponent<RectMask2D>();
        red = Element(window, {0.5f, 0}, {200, 200});
        red->AddComponent<Image>()->color = Color(1, 0, 0);
        hidden = Element(window, {0.5f, 0.5f}, {100, 100});
        hidden->transform.anchoredPosition = {0, -1000};
        hidden->AddComponent<Image>()->color = Color(0, 1, 0);
    }

    GameObject* window = nullptr;
    GameObject* red = nullptr;
    GameObject* hidden = nullptr;
};

}  // namespace

// Only the part inside the mask shows; an element wholly outside is not drawn.
TEST_F(MaskRenderTest, UiBelowAMaskShowsOnlyInsideIt) {
    Build();
    Frame();
    Rect mask = RectTransformUtility::ScreenRect(window);
    Rect element = RectTransformUtility::ScreenRect(red);
    const Color32 redPixel{255, 0, 0, 255};
    Vector2 inside{element.center().x, element.yMax() - 4};
    Vector2 outside{element.center().x, element.yMin() + 4};
    ASSERT_GT(inside.y, mask.yMin());
    ASSERT_LT(outside.y, mask.yMin());
    EXPECT_TRUE(Near(At(inside.x, inside.y), redPixel));
    EXPECT_TRUE(Near(At(outside.x, outside.y), Color32{0, 0, 0, 255}));
    Rect below = RectTransformUtility::ScreenRect(hidden);
    EXPECT_EQ(Count(below, [](Color32 c) { return c.g > 100; }), 0);
    EXPECT_GE(backend->Renderer().culled, 1);
}

// The pointer reaches only the visible part of a masked element.
TEST_F(MaskRenderTest, MaskedPartsAreNotHit) {
    Build();
    Frame();
    Rect mask = RectTransformUtility::ScreenRect(window);
    Rect element = RectTransformUtility::ScreenRect(red);
    EXPECT_EQ(EventSystem::RaycastTop({element.center().x, element.yMax() - 4}), red);
    EXPECT_NE(EventSystem::RaycastTop({element.center().x, element.yMin() + 4}), red);
    EXPECT_LT(element.yMin() + 4, mask.yMin());
}

namespace {

struct Progress {
    const char* what;
    float shown;  // share of the track the sliding fill covers
};

}  // namespace

// A rounded track with a Mask and a red bar of its size slid in from the left:
// the bar shows only inside the track's rounded shape, at every progress, and
// nothing of it outside the track.
TEST_F(MaskRenderTest, AMaskCutsToItsImagesShape) {
    const Progress cases[] = {{"empty", 0}, {"a sliver", 0.03f}, {"half", 0.5f}, {"full", 1}};
    for (const Progress& c : cases) {
        Application::Reset();
        UiModule::Install();
        Application::SetBackend(backend.get());
        GameObject* canvas = MakeCanvas(Color::Black());
        GameObject* track = Element(canvas, {0.5f, 0.5f}, {600, 100});
        build::Panel(track, Color(0, 0, 1), 50);
        track->AddComponent<Mask>();
        GameObject* bar = Element(track, {0, 0.5f}, {600, 100});
        bar->transform.pivot = {0, 0.5f};
        bar->transform.anchoredPosition = {-600 + 600 * c.shown, 0};
        bar->AddComponent<Image>()->color = Color(1, 0, 0);
        Frame();
        Rect t = RectTransformUtility::ScreenRect(track);
        auto red = [](Color32 p) { return p.r > 128 && p.b < 128; };
        const float mid = t.center().y;
        // Just inside the rectangle's corners the rounded track is not drawn: no red.
        for (Vector2 corner : {Vector2{t.xMin() + 3, t.yMin() + 3}, Vector2{t.xMin() + 3, t.yMax() - 4},
                               Vector2{t.xMax() - 4, t.yMin() + 3}, Vector2{t.xMax() - 4, t.yMax() - 4}})
            EXPECT_TRUE(Near(At(corner.x, corner.y), Color32{0, 0, 0, 255})) << c.what;
        Rect left{0, 0, t.xMin() - 1, static_cast<float>(shot.height())};
        EXPECT_EQ(Count(left, red), 0) << c.what << ": nothing of the bar outside the track";
        const float end = t.xMin() + c.shown * t.width;
        if (c.shown > 0) {
            EXPECT_TRUE(red(At(t.xMin() + 1, mid))) << c.what << ": the round end is filled";
            EXPECT_TRUE(red(At(end - 2, mid))) << c.what;
        }
        if (c.shown < 1) {
            EXPECT_TRUE(Near(At(end + 3, mid), Color32{0, 0, 255, 255})) << c.what << ": the track after it";
        }
        const int redPixels = Count(t, red);
        if (c.shown == 0) {
            EXPECT_EQ(redPixels, 0);
        }
        // The sliver lies inside the round end, which holds far less than its rectangle.
        if (c.shown == 0.03f) {
            EXPECT_LT(redPixels, 0.75f * 0.03f * t.width * t.height) << c.what;
        }
    }
}

// A long list in a scrolling window: the cells far outside the window are not
// even walked for drawing (nothing of them, labels included, is in the drawing
// order), those in or next to it are; scrolled, the others come in. Without a
// mask nothing is left out.
TEST_F(MaskRenderTest, CellsFarOutsideTheirMaskAreLeftOutWhole) {
    for (bool masked : {true, false}) {
        Application::Reset();
        UiModule::Install();
        Application::SetBackend(backend.get());
        GameObject* canvas = MakeCanvas(Color::Black());
        GameObject* view = Element(canvas, {0.5f, 0.5f}, {400, 400});
        if (masked) view->AddComponent<RectMask2D>();
        GameObject* content = Element(view, {0.5f, 1}, {400, 3000});
        content->transform.pivot = {0.5f, 1};
        auto* grid = content->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 100};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 1;
        std::vector<GameObject*> cells;
        for (int i = 0; i < 30; ++i) {
            GameObject* cell = Element(content, {0, 1}, {100, 100});
            cell->AddComponent<Image>()->color = Color(1, 0, 0);
            Element(cell, {0.5f, 0.5f}, {100, 40})->AddComponent<Text>()->text = std::to_string(i);
            cells.push_back(cell);
        }
        auto drawn = [&](int i) {
            std::vector<DrawItem> items;
            DrawOrder::Collect(items);
            int n = 0;
            for (const DrawItem& item : items) n += item.object == cells[i] || item.object->parent() == cells[i];
            return n;
        };
        Frame();
        for (int i : {0, 3, 4}) EXPECT_EQ(drawn(i), 2) << i << (masked ? " masked" : "");
        for (int i : {6, 29}) EXPECT_EQ(drawn(i), masked ? 0 : 2) << i << (masked ? " masked" : "");
        content->transform.anchoredPosition.y += 1000;
        Frame();
        for (int i : {10, 13}) EXPECT_EQ(drawn(i), 2) << i;
        EXPECT_EQ(drawn(0), masked ? 0 : 2);
        Rect inside = RectTransformUtility::ScreenRect(view);
        EXPECT_GT(Count(inside, [](Color32 c) { return c.r > 200; }), 0) << "the cells in view are drawn";
    }
}
