#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"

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
