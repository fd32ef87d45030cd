#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/io/Resources.h"
#include "modes/Gallery.h"

namespace {

class GalleryTest : public MenuTest {
protected:
    // Returns null when no gallery came up, so callers check the pointer before they use it.
    modes::Gallery* Open(const std::string& category) {
        OpenBrowser();
        Browser()->SpawnGallery(category);
        driver->Frames(1);
        engine::AudioDevice::ClearPlayed();
        return engine::Component::FindObjectOfType<modes::Gallery>();
    }
};

TEST_F(GalleryTest, ArrowsWalkTheTasksWithoutWrappingAndReuseLoadedPictures) {
    Boot();
    modes::Gallery* gallery = Open("colors");
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->directory->text, "COLORS");
    EXPECT_EQ(gallery->task->text, "RED");
    EXPECT_EQ(gallery->reward->text, "+30");
    EXPECT_EQ(gallery->number->text, "1");
    // Kept to compare with the picture shown after going forward and back.
    auto first = gallery->image->sprite;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->texture, engine::Resources::LoadTexture("colors/1"));

    gallery->OnArrowLeft();  // already at the first task
    // The counter starts at 0 and the number on the card at 1, so counter 0 goes with "1".
    EXPECT_EQ(gallery->counter, 0);
    EXPECT_EQ(SoundsNamed("blup"), 0);

    ASSERT_TRUE(driver->Tap("Gallery/Card/ArrowRight"));
    driver->Frames(1);
    EXPECT_EQ(gallery->task->text, "BLUE");
    EXPECT_EQ(gallery->reward->text, "+20") << "a task without its own reward pays the default";
    EXPECT_EQ(gallery->number->text, "2");
    EXPECT_EQ(SoundsNamed("blup"), 1);
    // Called directly instead of tapped: the handler itself must stop at the last task, whatever
    // state the arrow is in.
    gallery->OnArrowRight();  // the last task
    EXPECT_EQ(gallery->counter, 1);
    EXPECT_EQ(SoundsNamed("blup"), 1);

    gallery->OnArrowLeft();
    EXPECT_EQ(gallery->image->sprite, first) << "the cached picture, not a new one";
    // Three pages were shown, RED, BLUE and RED again, but only two pictures were made.
    EXPECT_EQ(gallery->pool.size(), 2u);
}

TEST_F(GalleryTest, OneTaskMeansBothArrowsDoNothing) {
    Boot();
    modes::Gallery* gallery = Open("shapes");
    ASSERT_NE(gallery, nullptr);
    // The only task is both first and last, so each handler is at its limit.
    gallery->OnArrowRight();
    gallery->OnArrowLeft();
    EXPECT_EQ(gallery->counter, 0);
    EXPECT_EQ(gallery->task->text, "BOX");
    EXPECT_EQ(SoundsNamed("blup"), 0);
}

TEST_F(GalleryTest, BackButtonAndBackKeyCloseIt) {
    Boot();
    ASSERT_NE(Open("colors"), nullptr);
    ASSERT_TRUE(driver->Tap("Gallery/Card/Back"));
    driver->Frames(2);
    EXPECT_EQ(engine::Component::FindObjectOfType<modes::Gallery>(), nullptr);

    // The browser is still open after Back, so the gallery can be spawned again without
    // OpenBrowser.
    Browser()->SpawnGallery("colors");
    driver->Frames(1);
    ASSERT_NE(engine::Component::FindObjectOfType<modes::Gallery>(), nullptr);
    driver->Key("escape");
    driver->Frames(2);
    EXPECT_EQ(engine::Component::FindObjectOfType<modes::Gallery>(), nullptr);
    EXPECT_TRUE(driver->IsActive("Canvas/Directories")) << "the browser stays";
}

}  // namespace

namespace {

// Besides its arrows the gallery turns on a sideways swipe and on the arrow
// keys; an arrow with nothing on its side shows disabled.
TEST_F(GalleryTest, SwipesAndArrowKeysTurnThePagesAndEndArrowsLookDisabled) {
    Boot();
    modes::Gallery* gallery = Open("colors");
    ASSERT_NE(gallery, nullptr);
    // Looks the arrow up at each call, so the answer is the state after the latest page turn.
    auto interactable = [&](const char* arrow) {
        return driver->Find(std::string("Gallery/Card/") + arrow)->GetComponent<engine::Button>()->interactable;
    };
    EXPECT_FALSE(interactable("ArrowLeft")) << "nothing before the first task";
    EXPECT_TRUE(interactable("ArrowRight"));

    const engine::Vector2 middle = *driver->ScreenCentre("Gallery/Card/Frame");
    // 300 to the left against 20 up or down: clearly sideways.
    driver->Drag(middle, middle + engine::Vector2{-300, 20});
    driver->Frames(1);
    EXPECT_EQ(gallery->task->text, "BLUE") << "a swipe to the left brings the next task";
    EXPECT_TRUE(interactable("ArrowLeft"));
    EXPECT_FALSE(interactable("ArrowRight")) << "nothing after the last task";

    // Made on the last page and to the right, so if it counted as a swipe the text would go back
    // to RED.
    driver->Drag(middle, middle + engine::Vector2{40, 0});
    driver->Frames(1);
    EXPECT_EQ(gallery->task->text, "BLUE") << "a short drag is no swipe";
    driver->Drag(middle, middle + engine::Vector2{150, -400});
    driver->Frames(1);
    EXPECT_EQ(gallery->task->text, "BLUE") << "a drag mostly up or down is no swipe";

    driver->Key("left");
    driver->Frames(1);
    EXPECT_EQ(gallery->task->text, "RED");
    driver->Key("left");
    driver->Frames(1);
    EXPECT_EQ(gallery->counter, 0) << "no wrapping";
    driver->Key("right");
    driver->Frames(1);
    EXPECT_EQ(gallery->task->text, "BLUE");
    // The swipe to BLUE, the left key to RED and the right key to BLUE make three; the two refused
    // drags and the left key at the first task stay silent.
    EXPECT_EQ(SoundsNamed("blup"), 3) << "each page turn as an arrow's";
}

}  // namespace

namespace {

// A walk through a long category holds the picture shown and its two
// neighbours: a picture two steps behind is let go (nothing else keeps it),
// and one a step away comes back as the same picture.
TEST_F(GalleryTest, AWalkKeepsOnlyThePictureShownAndItsNeighbours) {
    Boot("");
    modes::Gallery* gallery = Open("flags");
    ASSERT_NE(gallery, nullptr);
    ASSERT_GE(gallery->levelsData.size(), 6u);
    std::weak_ptr<engine::Sprite> first = gallery->image->sprite;
    for (int step = 1; step <= 5; ++step) {
        ASSERT_TRUE(driver->Tap("Gallery/Card/ArrowRight"));
        driver->Frames(1);
        ASSERT_EQ(gallery->counter, step);
        EXPECT_LE(gallery->pool.size(), 3u) << step;
        for (const auto& [index, sprite] : gallery->pool) EXPECT_LE(std::abs(index - step), 1) << index;
    }
    driver->Frames(2);
    EXPECT_TRUE(first.expired()) << "the first picture is no longer held";
    auto shown = gallery->image->sprite;
    ASSERT_TRUE(driver->Tap("Gallery/Card/ArrowLeft"));
    driver->Frames(1);
    ASSERT_TRUE(driver->Tap("Gallery/Card/ArrowRight"));
    driver->Frames(1);
    EXPECT_EQ(gallery->image->sprite, shown) << "a neighbour is shown from what the gallery keeps";
}

}  // namespace
