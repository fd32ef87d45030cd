#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/io/Resources.h"
#include "modes/Gallery.h"

namespace {

class GalleryTest : public MenuTest {
protected:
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
    auto first = gallery->image->sprite;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->texture, engine::Resources::LoadTexture("colors/1"));

    gallery->OnArrowLeft();  // already at the first task
    EXPECT_EQ(gallery->counter, 0);
    EXPECT_EQ(SoundsNamed("blup"), 0);

    ASSERT_TRUE(driver->Tap("Gallery/Card/ArrowRight"));
    driver->Frames(1);
    EXPECT_EQ(gallery->task->text, "BLUE");
    EXPECT_EQ(gallery->reward->text, "+20") << "a task without its own reward pays the default";
    EXPECT_EQ(gallery->number->text, "2");
    EXPECT_EQ(SoundsNamed("blup"), 1);
    gallery->OnArrowRight();  // the last task
    EXPECT_EQ(gallery->counter, 1);
    EXPECT_EQ(SoundsNamed("blup"), 1);

    gallery->OnArrowLeft();
    EXPECT_EQ(gallery->image->sprite, first) << "the cached picture, not a new one";
    EXPECT_EQ(gallery->pool.size(), 2u);
}

TEST_F(GalleryTest, OneTaskMeansBothArrowsDoNothing) {
    Boot();
    modes::Gallery* gallery = Open("shapes");
    ASSERT_NE(gallery, nullptr);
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

    Browser()->SpawnGallery("colors");
    driver->Frames(1);
    ASSERT_NE(engine::Component::FindObjectOfType<modes::Gallery>(), nullptr);
    driver->Key("escape");
    driver->Frames(2);
    EXPECT_EQ(engine::Component::FindObjectOfType<modes::Gallery>(), nullptr);
    EXPECT_TRUE(driver->IsActive("Canvas/Directories")) << "the browser stays";
}

}  // namespace
