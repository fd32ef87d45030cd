#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "../support/TempFolder.h"
#include "MenuFixture.h"
#include "engine/core/Screen.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/DirectoryPopup.h"

namespace fs = std::filesystem;

namespace {

constexpr int extraCount = 40;

// The menu pack with forty more categories, one task solved in each, so the
// browser is six screens long and every card has a picture to show.
class BrowserPicturesTest : public MenuTest {
protected:
    void SetUp() override {
        pack = fs::temp_directory_path() / ("pq-long-browser-" + std::to_string(::getpid()));
        testing_support::RemoveFolder(pack);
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
        testing_support::RemoveFolder(pack);
    }

    static std::string Name(int i) { return "extra" + std::to_string(i); }
    engine::GameObject* Card(int i) { return Browser()->gameObject()->Find(Name(i)); }
    // What the card shows; nothing when the card is not built.
    std::shared_ptr<engine::Sprite> Picture(int i) {
        engine::GameObject* card = Card(i);
        return card ? card->Find("Image")->GetComponent<engine::Image>()->sprite : nullptr;
    }

    fs::path pack;
};

}  // namespace

// Cards near the screen get their pictures, cards far below wait (the browser
// has not even built them); scrolled to the end, the bottom cards have theirs
// and the top ones gave theirs back.
TEST_F(BrowserPicturesTest, OnlyCardsNearTheScreenHoldPictures) {
    OpenBrowser();
    WaitForPictures();
    EXPECT_EQ(Browser()->PendingPictures(), 0);
    EXPECT_NE(Picture(0), nullptr);
    EXPECT_EQ(Picture(extraCount - 1), nullptr);
    EXPECT_EQ(Card(extraCount - 1), nullptr) << "a card six screens down is not built";

    for (int i = 0; i < 12; ++i) driver->Drag({540, 300}, {540, 1700});
    WaitForPictures();
    ASSERT_NE(Card(extraCount - 1), nullptr);
    EXPECT_GE(engine::RectTransformUtility::ScreenRect(Card(extraCount - 1)->Find("Image")).y, 0);
    EXPECT_EQ(Browser()->PendingPictures(), 0);
    EXPECT_NE(Picture(extraCount - 1), nullptr);
    EXPECT_EQ(Picture(0), nullptr);

    // Back at the top the first card's picture comes again.
    for (int i = 0; i < 12; ++i) driver->Drag({540, 1500}, {540, 100});
    WaitForPictures();
    EXPECT_NE(Picture(0), nullptr);
}

// However long the list, the cards built are those of the rows near the
// screen, each in its own place in the grid: the card of every category is
// where a full grid would put it, reached by scrolling, and tapping it plays it.
TEST_F(BrowserPicturesTest, OnlyTheRowsNearTheScreenAreBuiltAndEachCardKeepsItsPlace) {
    OpenBrowser();
    driver->Frames(2);
    ui::DirectoryPopup* browser = Browser();
    const int listed = browser->ShownCards();
    EXPECT_EQ(listed, extraCount + 4);
    auto built = [&] {
        int n = 0;
        for (engine::GameObject* child : browser->gameObject()->children()) n += child->activeSelf();
        return n;
    };
    // Every card built lies within two screens of the visible one.
    auto allNear = [&] {
        const float h = static_cast<float>(engine::Screen::height);
        for (engine::GameObject* child : browser->gameObject()->children()) {
            const engine::Rect r = engine::RectTransformUtility::ScreenRect(child);
            if (child->activeSelf() && (r.yMax() < -2 * h || r.yMin() > 3 * h)) return false;
        }
        return true;
    };
    EXPECT_LT(built(), listed / 2) << "rows far below are not built";
    EXPECT_TRUE(allNear());
    auto* grid = browser->GetComponent<engine::GridLayoutGroup>();
    const engine::Rect firstCard = engine::RectTransformUtility::ScreenRect(browser->gameObject()->GetChild(0));
    const engine::Rect secondCard = engine::RectTransformUtility::ScreenRect(browser->gameObject()->GetChild(1));
    const float rowStep = firstCard.y - engine::RectTransformUtility::ScreenRect(browser->gameObject()->GetChild(grid->Columns())).y;
    ASSERT_GT(rowStep, 0);
    const float scrolledBefore = browser->transform().anchoredPosition.y;
    for (int i : {extraCount - 1, 20, 3}) {
        engine::GameObject* card = browser->ScrollToCard(Name(i));
        ASSERT_NE(card, nullptr) << i;
        driver->Frames(1);
        EXPECT_LT(built(), listed) << i;
        EXPECT_TRUE(allNear()) << i;
        // Where a full grid puts the card, counted from the first card's cell and the scroll.
        const int cell = 4 + i;
        const int columns = grid->Columns();
        const engine::Rect r = engine::RectTransformUtility::ScreenRect(card);
        const float scale = rowStep / (grid->cellSize.y + grid->spacing.y);
        const float scrolled = (browser->transform().anchoredPosition.y - scrolledBefore) * scale;
        EXPECT_NEAR(r.x, firstCard.x + static_cast<float>(cell % columns) * (secondCard.x - firstCard.x), 1) << i;
        EXPECT_NEAR(r.y, firstCard.y - static_cast<float>(cell / columns) * rowStep + scrolled, 1) << i;
    }
    EXPECT_EQ(browser->ScrollToCard("no such card"), nullptr);
    engine::GameObject* card = browser->ScrollToCard(Name(20));
    ASSERT_NE(card, nullptr);
    driver->Frames(1);
    driver->TapAt(engine::RectTransformUtility::ScreenRect(card).center());
    driver->Frames(1);
    EXPECT_EQ(data->currentDir, Name(20)) << "the card scrolled to plays its category";
}
