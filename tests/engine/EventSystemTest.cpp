/*
 * Sends simulated taps and drags through the event system and checks which UI object receives
 * them. The fixture builds canvases and centred buttons that count their clicks, so buttons
 * stacked on one point show which target wins. The numbers rest on a 1080 x 1920 pixel screen
 * whose short side is 730 canvas units. Further tests cover a press and release on different
 * buttons, the drag threshold, and the conversion between canvas, screen and world units.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SimulatedInput.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Records the drag it receives, as a swipe-to-clear slot would.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::pair<Vector2, Vector2>> drags;  // press position, current position
    int begins = 0;
    int ends = 0;
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override { drags.push_back({e.pressPosition, e.position}); }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

class EventSystemTest : public EngineTest {
protected:
    GameObject* MakeCanvas(int order = 0) {
        GameObject* c = GameObject::Create("Canvas" + std::to_string(order));
        c->AddComponent<Canvas>()->sortingOrder = order;
        c->AddComponent<CanvasScaler>();
        return c;
    }
    // A 200 x 200 button at the canvas centre counting its clicks into `clicks`.
    GameObject* MakeButton(GameObject* parent, const std::string& name, int& clicks) {
        GameObject* b = GameObject::Create(name, parent);
        b->transform.sizeDelta = {200, 200};
        b->AddComponent<Image>();
        // The counter is captured by reference, so no click may be sent once the test's local
        // variable has gone.
        b->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    // The middle of the 1080 x 1920 screen in pixels, where MakeButton's buttons sit unless a test
    // moves them.
    const Vector2 centre{540, 960};
};
}  // namespace

TEST_F(EventSystemTest, CanvasUnitsAndWorldUnitsMatchTheScreen) {
    GameObject* canvas = MakeCanvas();
    EXPECT_FLOAT_EQ(canvas->RectSize().x, 730) << "the short side is 730 canvas units";
    // The scale is 1080 / 730, about 1.479 pixels per unit, so 1920 pixels are about 1297.8 units.
    EXPECT_NEAR(canvas->RectSize().y, 1920 / (1080 / 730.0f), 1e-2);
    GameObject* box = GameObject::Create("Box", canvas);
    // With anchor and pivot both at the top right, the box lies flush in that corner. Its 73 units
    // are a tenth of 730, hence 108 of the 1080 pixels.
    box->transform.SetAnchors({1, 1});
    box->transform.pivot = {1, 1};
    box->transform.sizeDelta = {73, 73};
    Rect r = RectTransformUtility::ScreenRect(box);
    EXPECT_NEAR(r.x, 1080 - 108, 1e-2);
    EXPECT_NEAR(r.y, 1920 - 108, 1e-2);
    EXPECT_NEAR(r.width, 108, 1e-2);
    // The camera sees 10 world units from bottom to top, -5 to 5. Half the width follows from the
    // screen's shape: 5 * 1080 / 1920 = 2.8125.
    EXPECT_NEAR(Camera::main().ScreenToWorldPoint({540, 1920, 0}).y, 5, 1e-5);
    EXPECT_NEAR(Camera::main().ScreenToWorldPoint({0, 0, 0}).x, -5 * 1080 / 1920.0f, 1e-5);
    EXPECT_NEAR(box->position().y, 5, 1e-4) << "the box's pivot, its top-right corner, in world units";
    EXPECT_NEAR(box->position().x, 5 * 1080 / 1920.0f, 1e-4);
}

TEST_F(EventSystemTest, TheTopMostTargetInDrawingOrderGetsTheClick) {
    int lowClicks = 0, highClicks = 0, overlayClicks = 0;
    GameObject* canvas = MakeCanvas(0);
    MakeButton(canvas, "Low", lowClicks);
    GameObject* high = MakeButton(canvas, "High", highClicks);
    SimulatedInput::TapAt(centre);
    EXPECT_EQ(highClicks, 1) << "the later sibling is drawn on top";
    EXPECT_EQ(lowClicks, 0);

    GameObject* overlay = MakeCanvas(5);
    MakeButton(overlay, "Overlay", overlayClicks);
    // This makes Low the later sibling, but it shows only once the overlay is hidden; until then
    // the overlay takes the tap.
    high->SetAsFirstSibling();
    SimulatedInput::TapAt(centre);
    EXPECT_EQ(overlayClicks, 1) << "a higher sorting order is on top";

    overlay->SetActive(false);
    SimulatedInput::TapAt(centre);
    EXPECT_EQ(lowClicks, 1) << "now Low is the later sibling";

    // A nested canvas that overrides sorting rises above a later root canvas.
    int nestedClicks = 0;
    GameObject* nested = GameObject::Create("Nested", canvas);
    nested->transform.Stretch();
    Canvas* nc = nested->AddComponent<Canvas>();
    nc->overrideSorting = true;
    nc->sortingOrder = 10;
    MakeButton(nested, "Top", nestedClicks);
    // Later now wins over Canvas both as the later root and by order, 3 against 0, so only
    // Nested's own order of 10 can put its button on top.
    canvas->SetAsFirstSibling();
    int laterClicks = 0;
    MakeButton(MakeCanvas(3), "Later", laterClicks);
    SimulatedInput::TapAt(centre);
    EXPECT_EQ(nestedClicks, 1);
    EXPECT_EQ(laterClicks, 0);
}

TEST_F(EventSystemTest, ANonInteractableButtonBlocksButRunsNothing) {
    int below = 0, above = 0;
    GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "Below", below);
    GameObject* top = MakeButton(canvas, "Above", above);
    top->GetComponent<Button>()->interactable = false;
    SimulatedInput::TapAt(centre);
    EXPECT_EQ(above, 0);
    EXPECT_EQ(below, 0) << "the disabled button still catches the pointer";

    // A label without a raycast target lets the tap through.
    top->SetActive(false);
    // The label covers the whole 200 x 200 button, so a click on Below proves that the tap went
    // through the text and not past it.
    GameObject* label = GameObject::Create("Label", canvas);
    label->transform.sizeDelta = {400, 400};
    label->AddComponent<Text>()->text = "hello";
    SimulatedInput::TapAt(centre);
    EXPECT_EQ(below, 1);

    // A tap outside every rectangle hits nothing.
    SimulatedInput::TapAt({10, 10});
    EXPECT_EQ(below, 1);
    // The canvas covers this point too, so a null result shows that a bare canvas is no target.
    EXPECT_EQ(EventSystem::RaycastTop({10, 10}), nullptr);
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    GameObject* canvas = MakeCanvas();
    GameObject* left = MakeButton(canvas, "A", a);
    // The buttons are 200 wide, so offsets of -200 and 200 make them span -300 to -100 and 100 to
    // 300 without overlap.
    left->transform.anchoredPosition = {-200, 0};
    GameObject* right = MakeButton(canvas, "B", b);
    right->transform.anchoredPosition = {200, 0};
    Vector2 pa = RectTransformUtility::ScreenRect(left).center();
    Vector2 pb = RectTransformUtility::ScreenRect(right).center();
    // The press lands on A and the release on B, so neither may count. The tap that follows shows
    // that B does work, so the zero comes from the split click.
    SimulatedInput::Drag(pa, pb, 3);
    EXPECT_EQ(a + b, 0);
    SimulatedInput::TapAt(pb);
    EXPECT_EQ(b, 1);
}

TEST_F(EventSystemTest, DragReportsPressAndCurrentPositions) {
    GameObject* canvas = MakeCanvas();
    GameObject* slot = GameObject::Create("Slot", canvas);
    slot->transform.sizeDelta = {200, 200};
    slot->AddComponent<Image>();
    auto* probe = slot->AddComponent<DragProbe>();
    // 300 pixels in 4 moves are 75 each, so the reported positions are 75, 150, 225 and 300 to the
    // right of the press.
    SimulatedInput::Drag(centre, centre + Vector2{300, 0}, 4);
    EXPECT_EQ(probe->begins, 1);
    EXPECT_EQ(probe->ends, 1);
    // Fatal on failure, because front() and back() below need a list that is not empty.
    ASSERT_EQ(probe->drags.size(), 4u) << "every move after the first is past the threshold";
    for (auto& [press, now] : probe->drags) EXPECT_EQ(press, centre);
    EXPECT_EQ(probe->drags.front().second, (centre + Vector2(75, 0)));
    // The slot reaches 100 units, about 148 pixels, from its centre, so the moves to 150, 225 and
    // 300 are already off it and still arrive.
    EXPECT_EQ(probe->drags.back().second, (centre + Vector2(300, 0))) << "the drag follows off the slot";

    // A move shorter than the threshold is no drag.
    SimulatedInput::Drag(centre, centre + Vector2{5, 0}, 1);
    // The count is still the 1 from the first drag.
    EXPECT_EQ(probe->begins, 1);
}
