#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "MenuFixture.h"
#include "engine/ui/RectTransformUtility.h"

namespace fs = std::filesystem;

namespace {

constexpr int extraCount = 40;

// The menu pack with forty more categories, one task solved in each, so the
// browser is six screens long and every card has a picture to show.
class BrowserPicturesTest : public MenuTest {
protected:
    void SetUp() override {
        pack = fs::temp_directory_path() / ("pq-long-browser-" + std::to_string(::getpid()));
        fs::remove_all(pack);
        fs::copy(std::string(PQ_FIXTURES_DIR) + "/menu", pack, fs::copy_options::recursive);
        for (int i = 0; i < extraCount; ++i) {
            fs::create_directories(pack / "Resources" / Name(i));
            fs::copy_file(pack / "Resources/colors/1.png", pack / "Resources" / Name(i) / "1.png");
        }
        Boot(pack.string());
        data->enableSubcategories = false;
        data->enableLevelLocking = false;
        for (int i = 0; i < extraCount; ++i) {
            content::TasksDictionary extra = data->levelsData[0];
            extra.name = Name(i);
            extra.orderNumber = 10 + i;
            data->levelsData.push_back(extra);
            Progress(Name(i), 2);
        }
    }
    void TearDown() override {
        MenuTest::TearDown();
        fs::remove_all(pack);
    }

    static std::string Name(int i) { return "extra" + std::to_string(i); }
    const engine::Image* Picture(int i) {
        return Browser()->gameObject()->Find(Name(i))->Find("Image")->GetComponent<engine::Image>();
    }

    fs::path pack;
};

}  // namespace

// Cards near the screen get their pictures, cards far below wait; scrolled to
// the end, the bottom cards have theirs and the top ones gave theirs back.
TEST_F(BrowserPicturesTest, OnlyCardsNearTheScreenHoldPictures) {
    OpenBrowser();
    driver->Frames(10);
    EXPECT_EQ(Browser()->PendingPictures(), 0);
    EXPECT_NE(Picture(0)->sprite, nullptr);
    EXPECT_EQ(Picture(extraCount - 1)->sprite, nullptr);

    for (int i = 0; i < 12; ++i) driver->Drag({540, 300}, {540, 1700});
    driver->Frames(10);
    EXPECT_GE(engine::RectTransformUtility::ScreenRect(Picture(extraCount - 1)->gameObject()).y, 0);
    EXPECT_EQ(Browser()->PendingPictures(), 0);
    EXPECT_NE(Picture(extraCount - 1)->sprite, nullptr);
    EXPECT_EQ(Picture(0)->sprite, nullptr);

    // Back at the top the first card's picture comes again.
    for (int i = 0; i < 12; ++i) driver->Drag({540, 1500}, {540, 100});
    driver->Frames(10);
    EXPECT_NE(Picture(0)->sprite, nullptr);
}
