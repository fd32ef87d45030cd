// The framework's consent card of the first start stands between the game's
// name and Play: it covers neither the title nor any button of the menu.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/testing/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

struct Size {
    int width, height;
    const char* language;
};

class ConsentCardTest : public ::testing::TestWithParam<Size> {};

// Two rectangles meet when they overlap on both axes. The comparisons are strict, so shared edges
// do not count: spans 0 to 100 and 100 to 200 fail 100 < 100.
bool Meets(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST_P(ConsentCardTest, TheCardLeavesTheTitleAndTheButtonsFree) {
    app::Driver::Options options;
    options.screenWidth = GetParam().width;
    options.screenHeight = GetParam().height;
    options.language = GetParam().language;
    options.seed = 2;
    auto driver = std::make_unique<app::Driver>(std::move(options));
    ASSERT_TRUE(driver->Booted()) << driver->BootError();
    // Frames run before anything is measured, so the rectangles are those of a menu already on
    // screen.
    driver->Seconds(0.5f);
    engine::GameObject* card = driver->Find("Canvas/Buttons/DevGdprPanel/Card");
    ASSERT_NE(card, nullptr) << "the first start asks";
    const engine::Rect shown = engine::RectTransformUtility::ScreenRect(card);
    for (const char* part : {"Canvas/Buttons/Title", "Canvas/Buttons/Subtitle"}) {
        engine::GameObject* title = driver->Find(part);
        // A missing title stops the test, since otherwise there would be nothing to compare.
        ASSERT_NE(title, nullptr) << part;
        EXPECT_FALSE(Meets(shown, engine::RectTransformUtility::ScreenRect(title))) << "the card covers " << part;
    }
    for (engine::Button* button : engine::Component::FindObjectsOfType<engine::Button>()) {
        engine::GameObject* o = button->gameObject();
        bool own = false;
        // Climbs from the button to the root and stops on reaching the card. The card's own
        // buttons necessarily lie on it, so they are left out.
        for (engine::GameObject* p = o; p && !own; p = p->parent()) own = p == card;
        // Inactive or disabled buttons are skipped too, so they may share the card's area.
        if (own || !button->isActiveAndEnabled()) continue;
        EXPECT_FALSE(Meets(shown, engine::RectTransformUtility::ScreenRect(o))) << "the card covers " << o->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ConsentCardTest,
                         ::testing::Values(Size{1080, 1920, "english"}, Size{1080, 2340, "russian"},
                                           Size{720, 1280, "english"}, Size{1536, 2048, "russian"}));

}  // namespace
