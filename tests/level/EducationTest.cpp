// Tutorial pointers: when they appear, where, once per installation, and how a
// touch removes them.

#include <string>

#include "engine/io/Prefs.h"
#include "engine/ui/Canvas.h"
#include "content/LocalizedText.h"
#include "level/Education.h"
#include "level/EducationPopup.h"
#include "tests/level/LevelFixture.h"

namespace {

using content::ElementType;
using level::LevelManager;

// Looks the pointer up in the scene on each call, so a test never keeps one that has since been
// destroyed. Null from Arrow() or Text() means that no pointer exists.
class EducationTest : public LevelTest {
protected:
    static void WithPointers(content::DataManager& d) { d.enableEducation = true; }

    engine::GameObject* Arrow() const {
        auto* pointer = engine::Component::FindObjectOfType<level::EducationPopup>();
        return pointer ? pointer->gameObject() : nullptr;
    }
    // The text is an object of its own, held by the popup and not necessarily found under the
    // arrow, so tests check the two separately.
    engine::GameObject* Text() const {
        auto* pointer = engine::Component::FindObjectOfType<level::EducationPopup>();
        return pointer ? pointer->textField.get() : nullptr;
    }

    // Fills the slots of the "words" task with a wrong answer.
    void AnswerWrong() {
        for (const char* l : {"A", "B", "C", "X"}) TapObject(PoolLetter(l));
    }

    // A tap on an empty spot of the picture's side of the screen.
    void TouchScreen() { driver->TapAt({20, 960}); }

    // Allows half a unit on each side for layout rounding.
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.x + inner.width <= outer.x + outer.width + 0.5f &&
               inner.y + inner.height <= outer.y + outer.height + 0.5f;
    }
};

TEST_F(EducationTest, AWrongAnswerPointsAtTheHintsButtonAfterTwoSecondsAndOnlyOnce) {
    Boot(WithPointers);
    Play("words");
    WaitForBoard();
    AnswerWrong();
    // 1.8 seconds and then 0.4 more put the two-second delay between two checks: no pointer at
    // 1.8, a pointer at 2.2.
    driver->Seconds(1.8f);
    EXPECT_EQ(Arrow(), nullptr) << "the hints pointer waits two seconds";
    // The kind is stored when its pointer appears, not when it is asked for, so nothing may be
    // stored during the wait.
    EXPECT_EQ(engine::Prefs::GetInt("education_hints", 0), 0);
    driver->Seconds(0.4f);
    ASSERT_NE(Arrow(), nullptr);
    ASSERT_NE(Text(), nullptr);
    const engine::Vector3 button = Screen().hintsButton->gameObject()->position();
    const engine::Vector3 arrow = Arrow()->position();
    EXPECT_NEAR(arrow.x, button.x, 1e-3);
    // The arrow stands 0.7 world units below the button and points up at it, which is why it needs
    // no turn.
    EXPECT_NEAR(arrow.y, button.y - 0.7f, 1e-3);
    EXPECT_FLOAT_EQ(Arrow()->transform.localRotation, 0) << "an up pointer is not turned";
    EXPECT_EQ(Text()->GetComponentInChildren<content::LocalizedText>()->key, ElementType::education_hints);
    EXPECT_EQ(engine::Prefs::GetInt("education_hints", 0), 1);

    // Played again later: the kind was shown, so it never comes back.
    TouchScreen();
    driver->Seconds(0.2f);
    Play("words");
    WaitForBoard();
    AnswerWrong();
    // Longer than the two-second delay, so a pointer that was still allowed would have appeared by
    // now.
    driver->Seconds(3);
    EXPECT_EQ(Arrow(), nullptr);
}

TEST_F(EducationTest, OnlyATouchAfterTheFirstSecondRemovesThePointerAndTheNextSecondIsQuiet) {
    Boot(WithPointers);
    Play("words");
    WaitForBoard();
    engine::GameObject* clean = driver->Find("Canvas/Clean");
    // Asks directly, without a wrong answer. This kind shows within 1.1 seconds, so the first
    // touch below falls in the pointer's protected first second.
    LevelManager::TryToEducate(ElementType::education_clear, clean);
    driver->Seconds(1.1f);
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_FLOAT_EQ(Arrow()->transform.localRotation, 180) << "a down pointer is turned to point down";
    EXPECT_GT(Arrow()->position().y, clean->position().y);
    TouchScreen();
    // Two frames let the touch be handled and a removed object really go before the check.
    driver->Frames(2);
    EXPECT_NE(Arrow(), nullptr) << "a touch within the first second leaves it";
    driver->Seconds(1);
    TouchScreen();
    driver->Frames(2);
    EXPECT_EQ(Arrow(), nullptr);
    EXPECT_EQ(driver->Find("Canvas/Main")->children().size(), 1u) << "the text went with the arrow (the win popup stays)";

    // In the second after it went away a request is dropped, not queued...
    LevelManager::TryToEducate(ElementType::education_erasure, clean);
    // A request that had been queued would have shown within this time, so finding none proves it
    // was dropped. The wait also carries the test past the quiet second, which lets the next
    // request through.
    driver->Seconds(1.5f);
    EXPECT_EQ(Arrow(), nullptr);
    // A dropped request must not mark the kind as shown, or the player would never see it.
    EXPECT_EQ(engine::Prefs::GetInt("education_erasure", 0), 0);
    // ...and the kind can still be shown by a later one.
    LevelManager::TryToEducate(ElementType::education_erasure, clean);
    driver->Seconds(1.1f);
    EXPECT_NE(Arrow(), nullptr);
}

TEST_F(EducationTest, WithoutTheSettingNoPointerEverShowsAndNothingIsStored) {
    Boot();
    Play("words");
    WaitForBoard();
    AnswerWrong();
    // Both ways to a pointer are tried, the wrong answer and a direct request.
    LevelManager::TryToEducate(ElementType::education_clear, driver->Find("Canvas/Clean"));
    driver->Seconds(3);
    EXPECT_EQ(Arrow(), nullptr);
    // HasKey, because GetInt with a default of 0 could not tell a missing key from a stored 0.
    EXPECT_FALSE(engine::Prefs::HasKey("education_hints"));
    EXPECT_FALSE(engine::Prefs::HasKey("education_clear"));
}

TEST_F(EducationTest, TheDescriptionPointerIsDrawnAboveTheRest) {
    Boot(WithPointers);
    Play("words");
    WaitForBoard();
    LevelManager::TryToEducate(ElementType::education_description, driver->Find("Canvas/Clean"));
    driver->Seconds(1.1f);
    ASSERT_NE(Arrow(), nullptr);
    // Arrow and text are separate objects, so each needs a Canvas with its own sorting; with only
    // one raised, the other could be hidden.
    for (engine::GameObject* part : {Arrow(), Text()}) {
        auto* canvas = part->GetComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->overrideSorting);
        EXPECT_EQ(canvas->sortingOrder, 7);
    }
}

// One place for a control together with a screen size. The point is a fraction of the canvas, {0,
// 0} at the bottom left and {1, 1} at the top right.
struct Corner {
    ElementType kind;
    engine::Vector2 point;  // of the canvas, where the control stands
    int width, height;
};

class EducationCornerTest : public EducationTest, public ::testing::WithParamInterface<Corner> {};

// Whatever the control's place and the screen's shape, the text stays whole on screen.
TEST_P(EducationCornerTest, TheTextNeverLeavesTheScreen) {
    const Corner& c = GetParam();
    Boot(WithPointers, c.width, c.height);
    Play("words");
    WaitForBoard();
    // A stand-alone control, so that the pointer can be tried in places where the level has no
    // button.
    engine::GameObject* control = engine::GameObject::Create("Control", driver->Find("Canvas"));
    control->transform.isRect = true;
    control->transform.SetAnchors(c.point);
    // With the same point as anchor and pivot, the 60 x 60 control lies wholly inside the canvas:
    // at {1, 1} its own top right corner meets the canvas corner. A centred pivot would push part
    // of it outside.
    control->transform.pivot = c.point;
    control->transform.sizeDelta = {60, 60};
    // Gives the new control a frame in the scene before the pointer is placed by it.
    driver->Frames(1);
    LevelManager::TryToEducate(c.kind, control);
    // Long enough for the hints kind, whose two-second delay is longer than that of the kinds
    // shown after 1.1 seconds.
    driver->Seconds(2.2f);
    ASSERT_NE(Text(), nullptr);
    driver->Frames(1);
    const engine::Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    EXPECT_TRUE(Inside(engine::RectTransformUtility::ScreenRect(Text()), screen));
}

// The places are four corners and the middle of the bottom edge, spread over three screen shapes.
INSTANTIATE_TEST_SUITE_P(Places, EducationCornerTest,
                         ::testing::Values(Corner{ElementType::education_hints, {1, 1}, 1080, 1920},
                                           Corner{ElementType::education_description, {0, 1}, 1080, 2340},
                                           Corner{ElementType::education_pixelate_button, {1, 0}, 1536, 2048},
                                           Corner{ElementType::education_bet, {0.5f, 0}, 1080, 1920},
                                           Corner{ElementType::education_hints, {0, 0}, 1536, 2048}));

}  // namespace
