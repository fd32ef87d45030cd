/*
 * Drives the main menu's category browser on a small fixture pack and checks its cards' texts and
 * pictures, the unlocking of categories, and how the list scrolls and fits the screen. Tests boot
 * the menu, set options and progress on the shared data, and then open the browser; that order
 * matters because locks and cards are worked out when the browser is built. Taps and drags go
 * through the driver, and frames must pass before their effect can be read. Helpers look cards up
 * afresh by name, since opening or leaving a group changes which cards exist.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuFixture.h"
#include "engine/core/Log.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "modes/Gallery.h"
#include "sound/MusicManager.h"
#include "ui/DirectoryPopup.h"
#include "ui/MainMenuManager.h"
#include "ui/ScrollContent.h"

using engine::GameObject;

namespace {

class BrowserTest : public MenuTest {
protected:
    // Null when the browser has not built the card, so a caller that uses the result directly must
    // first be sure its group is open.
    GameObject* Card(const std::string& name) { return Browser()->gameObject()->Find(name); }
    // A card on the list: built and active (the browser builds no card of a closed group).
    bool Shown(const std::string& name) {
        GameObject* o = Card(name);
        return o && o->activeSelf();
    }
    std::string CardText(const std::string& name, const char* child) {
        GameObject* o = Card(name);
        GameObject* c = o ? o->Find(child) : nullptr;
        auto* t = c ? c->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // The side in device pixels of the square the card shows its picture in.
    int CardPictureSize(const std::string& name) {
        // Rounded to whole pixels because the thumbnail loader takes whole sizes. The card must be
        // built, or there is no rectangle to measure.
        return static_cast<int>(std::lround(engine::RectTransformUtility::ScreenRect(Card(name)->Find("Image")).width));
    }
    // Asks for the same path at the same size as the card does, so that tests can compare sprite
    // pointers. A size one pixel off would be a different picture.
    std::shared_ptr<engine::Sprite> Thumbnail(const std::string& path, const std::string& name) {
        return engine::Resources::LoadThumbnail(path, CardPictureSize(name), CardPictureSize(name));
    }
    // The share of a card's track its fill shows: the part of the sliding fill
    // inside the track, which is all its mask lets through.
    float Fill(const std::string& name) {
        GameObject* bar = Card(name)->Find("Bar");
        EXPECT_NE(bar->GetComponent<engine::Mask>(), nullptr);
        engine::Rect track = engine::RectTransformUtility::ScreenRect(bar);
        engine::Rect fill = engine::RectTransformUtility::ScreenRect(bar->Find("ProgressBar"));
        // The overlap of the two rectangles. With a track from 0 to 200 and a fill slid to
        // -100..100 it is 100 - 0 = 100, a share of 0.5.
        float inside = std::min(track.xMax(), fill.xMax()) - std::max(track.xMin(), fill.xMin());
        // A fill slid wholly out of the track gives a negative overlap, which counts as an empty
        // bar.
        return std::max(0.0f, inside) / track.width;
    }
};

TEST_F(BrowserTest, TopLevelShowsOnlyGroupsWithTheirCompletedAndTotalCounts) {
    Boot();
    Progress("colors", 3);  // both tasks solved; colors is listed in both groups
    OpenBrowser();
    EXPECT_EQ(ui::DirectoryPopup::currentState, "main");
    for (const char* name : {"colors", "shapes", "numbers", "riddles"})
        EXPECT_FALSE(Shown(name)) << name << " waits inside its groups";
    EXPECT_EQ(CardText("Group First", "Text1"), "FIRST");
    EXPECT_EQ(CardText("Group First", "Text2"), "1/2");
    // The finished colors counts again here, beside numbers and riddles, which are still unsolved.
    EXPECT_EQ(CardText("Group Second", "Text2"), "1/3");
    EXPECT_FLOAT_EQ(Fill("Group First"), 0.5f);
    // The second group's icon is missing: logged, and the default picture stands in.
    EXPECT_TRUE(driver->Logs().Contains(engine::Log::Level::Error, "No sprite (Icons/missing) founded in Resources"));
    // Compares pointers: the card must hold the very sprite the loader returns for the default
    // picture, not a copy that looks like it.
    EXPECT_EQ(Card("Group Second")->Find("Image")->GetComponent<engine::Image>()->sprite,
              engine::Resources::LoadSprite("UI/default_picture"));
    // Two group buttons, one card height each.
    EXPECT_FLOAT_EQ(Browser()->transform().sizeDelta.y, 2 * 330.0f);
}

TEST_F(BrowserTest, GroupsOpenAndBackReturnsToTheTopThenToTheMainButtons) {
    Boot();
    OpenBrowser();
    ASSERT_TRUE(driver->Tap("Content/Group Second"));
    driver->Frames(1);
    EXPECT_EQ(ui::DirectoryPopup::currentState, "Second");
    // The played sounds are not cleared in this test, so the count takes in the opening of the
    // browser as well as this tap.
    EXPECT_EQ(SoundsNamed("blup"), 2);
    for (const char* name : {"numbers", "riddles", "colors"}) EXPECT_TRUE(Shown(name)) << name;
    EXPECT_FALSE(Shown("shapes"));
    EXPECT_FALSE(Shown("Group First"));
    EXPECT_FLOAT_EQ(Browser()->transform().sizeDelta.y, 3 * 330.0f);

    ASSERT_TRUE(driver->Tap("Directories/Header/Back"));
    driver->Frames(1);
    EXPECT_EQ(ui::DirectoryPopup::currentState, "main");
    EXPECT_TRUE(Shown("Group First"));
    EXPECT_FALSE(Shown("numbers"));
    EXPECT_TRUE(driver->IsActive("Canvas/Directories")) << "the first back only leaves the group";

    ASSERT_TRUE(driver->Tap("Directories/Header/Back"));
    driver->Frames(1);
    EXPECT_FALSE(driver->IsActive("Canvas/Directories"));
    EXPECT_TRUE(driver->IsActive("Canvas/Buttons"));
}

TEST_F(BrowserTest, LockedCategoryShowsLockedAndOnlyPlaysWrong) {
    Boot();
    OpenBrowser();
    driver->Tap("Content/Group First");
    driver->Frames(1);
    EXPECT_EQ(CardText("shapes", "Text2"), "LOCKED");
    EXPECT_TRUE(Card("shapes")->Find("Lock")->activeSelf());
    EXPECT_NEAR(Card("shapes")->GetComponent<engine::Image>()->color.a, 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(Fill("shapes"), 0.0f) << "the bar stays where the template puts it";
    // Forgets the sounds of opening the browser and the group, so the count below belongs to the
    // tap on the locked card alone.
    engine::AudioDevice::ClearPlayed();
    ASSERT_TRUE(driver->Tap("Content/shapes"));
    driver->Frames(2);
    EXPECT_EQ(SoundsNamed("wrong"), 1);
    // Scene 0 is the menu and scene 1 the level, so the locked card has started nothing.
    EXPECT_EQ(driver->SceneIndex(), 0);
    EXPECT_EQ(CardText("colors", "Text2"), "0/2");
}

// The note a locked card shows: the content file's wording, or English where the file has none.
TEST_F(BrowserTest, LockedCardSaysHowItOpens) {
    Boot();
    OpenBrowser();
    driver->Tap("Content/Group First");
    driver->Frames(1);
    ASSERT_TRUE(driver->Tap("Content/shapes"));
    driver->Frames(2);
    EXPECT_EQ(driver->TextAt("Canvas/LockedNote"), "Finish the open categories to unlock this one")
        << "the fixture's file has no such text: the English wording";
    // A second tap shows one note, not two.
    ASSERT_TRUE(driver->Tap("Content/shapes"));
    driver->Frames(2);
    int notes = 0;
    // Counts children by name whether active or not, so a hidden leftover note would be found too.
    for (engine::GameObject* child : driver->Find("/Canvas")->children()) notes += child->name == "LockedNote";
    EXPECT_EQ(notes, 1);
    // The wait starts after the second tap and runs half a second past the note's time, so it is
    // long enough even if that tap began the time anew.
    driver->Seconds(ui::DirectoryPopup::lockedNoteSeconds + 0.5f);
    EXPECT_FALSE(driver->IsActive("Canvas/LockedNote")) << "gone after a moment";
    EXPECT_EQ(SoundsNamed("wrong"), 2) << "each tap still plays wrong";

    // A content file that has the text speaks for itself.
    auto* data = content::DataManager::Instance();
    // Written while the browser is open: the text is looked up at the tap, so the list need not be
    // rebuilt for the new wording to show.
    data->localizedText[content::locked_hint] = "Solve the open ones first";
    ASSERT_TRUE(driver->Tap("Content/shapes"));
    driver->Frames(2);
    EXPECT_EQ(driver->TextAt("Canvas/LockedNote"), "Solve the open ones first");
}

struct UnlockCase {
    const char* name;
    bool locking;
    int unlockedAtStart;
    // The number of the next task, counted from 1: for the two tasks of colors, 1 means none
    // solved and 3 means both.
    int colorsLevel;
    bool shapesLocked;
    bool numbersLocked;
};

class UnlockTest : public BrowserTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, BuildingTheBrowserUnlocksWhenEveryOpenCategoryIsDone) {
    const UnlockCase& c = GetParam();
    Boot();
    // Both options go in before the browser opens, because building it is what unlocks a category.
    data->enableLevelLocking = c.locking;
    data->unlockedAtStart = c.unlockedAtStart;
    if (c.colorsLevel > 1) Progress("colors", c.colorsLevel);
    OpenBrowser();
    EXPECT_EQ(Browser()->CheckIsLocked("shapes"), c.shapesLocked);
    // One build opens at most one more category: with colors finished, shapes opens, but numbers
    // stays locked because shapes is now open and unfinished.
    EXPECT_EQ(Browser()->CheckIsLocked("numbers"), c.numbersLocked);
    // With locking off there is no list of opened categories at all, which is different from an
    // empty list.
    EXPECT_EQ(Browser()->openedDirs.has_value(), c.locking);
    ASSERT_TRUE(driver->Tap("Content/Group First"));
    driver->Frames(1);
    EXPECT_EQ(CardText("shapes", "Text2"), c.shapesLocked ? "LOCKED" : "0/1");
}

// The last argument makes each case's name part of its test name, so names must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnlockTest,
    ::testing::Values(UnlockCase{"OpenCategoryUnfinished", true, 1, 1, true, true},
                      UnlockCase{"OpenCategoryFinished", true, 1, 3, false, true},
                      // Nothing open counts as everything open being done: the first category opens.
                      UnlockCase{"NothingOpenAtStart", true, 0, 1, true, true},
                      UnlockCase{"LockingOff", false, 0, 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An author's category without tasks: nothing to finish, so the next category
// opens, and nothing to play, so it shows no card (its group counts without it).
TEST_F(BrowserTest, AnEmptyCategoryCountsAsDoneAndHasNoCard) {
    Boot();
    // Taken by reference, so the tasks are removed from the shared data itself, before the browser
    // counts them.
    for (auto& category : data->levelsData)
        if (category.name == "colors") category.Levels.clear();
    OpenBrowser();
    EXPECT_FALSE(Browser()->CheckIsLocked("shapes")) << "the empty open category does not hold the next one back";
    EXPECT_EQ(CardText("Group First", "Text2"), "0/1");
    driver->Tap("Content/Group First");
    driver->Frames(1);
    EXPECT_FALSE(Shown("colors"));
    EXPECT_TRUE(Shown("shapes"));
    EXPECT_EQ(CardText("shapes", "Text2"), "0/1");
}

TEST_F(BrowserTest, NothingOpenAtStartOpensTheFirstCategory) {
    Boot();
    data->unlockedAtStart = 0;
    OpenBrowser();
    // Asserted, not just expected, because the next line reads the value and an empty optional has
    // none.
    ASSERT_TRUE(Browser()->openedDirs.has_value());
    EXPECT_EQ(*Browser()->openedDirs, std::vector<std::string>{"colors"});
    ASSERT_TRUE(driver->Tap("Content/Group First"));
    driver->Frames(1);
    EXPECT_EQ(CardText("colors", "Text2"), "0/2");
}

TEST_F(BrowserTest, PicturesFollowTheLastSolvedTaskAndMissingOnesAreLogged) {
    Boot();
    data->enableLevelLocking = false;
    Progress("colors", 2);   // one solved: colors\1
    Progress("numbers", 3);  // both solved, but numbers\2 is missing
    OpenBrowser();
    // What the card shows; nothing when it is not built.
    auto picture = [&](const char* name) {
        // Null stands for two things, a card that is not built and a card without a picture. Where
        // the difference matters, a check of the card's text settles it.
        GameObject* card = Card(name);
        return card ? card->Find("Image")->GetComponent<engine::Image>()->sprite : nullptr;
    };
    driver->Frames(2);
    EXPECT_EQ(picture("colors"), nullptr) << "a card of a closed group holds no picture";
    ASSERT_TRUE(driver->Tap("Content/Group First"));
    driver->Frames(1);
    EXPECT_EQ(picture("shapes"), engine::Resources::LoadSprite("UI/default_picture"));
    ASSERT_TRUE(driver->Tap("Directories/Header/Back"));
    driver->Frames(1);
    ASSERT_TRUE(driver->Tap("Content/Group Second"));
    // Pictures arrive over several frames after the cards are built, so the checks wait until none
    // is pending.
    WaitForPictures();
    EXPECT_EQ(Browser()->PendingPictures(), 0);
    ASSERT_NE(picture("colors"), nullptr);
    // The 512 x 512 picture as a thumbnail of the card's size in device pixels.
    EXPECT_EQ(picture("colors"), Thumbnail("colors/1", "colors"));
    EXPECT_EQ(picture("colors")->texture->width(), CardPictureSize("colors"));
    EXPECT_LT(CardPictureSize("colors"), 512);
    // The card itself is built, as its "2/2" below shows, so null here means it has no picture.
    EXPECT_EQ(picture("numbers"), nullptr);
    EXPECT_TRUE(driver->Logs().Contains(engine::Log::Level::Error, "No sprite (2) or (icon) founded in numbers"));
    EXPECT_EQ(CardText("numbers", "Text2"), "2/2");
    EXPECT_FLOAT_EQ(Fill("numbers"), 1.0f);
    EXPECT_FLOAT_EQ(Fill("colors"), 0.5f);

    // Leaving the group gives the pictures back.
    ASSERT_TRUE(driver->Tap("Directories/Header/Back"));
    driver->Frames(1);
    EXPECT_EQ(picture("colors"), nullptr);
}

TEST_F(BrowserTest, CompletedCategoryOpensItsGalleryButATextOnlyOnePlaysWrong) {
    Boot();
    data->enableLevelLocking = false;
    Progress("colors", 3);
    // Riddles has a single task, so 2 marks it completed.
    Progress("riddles", 2);
    OpenBrowser();
    driver->Tap("Content/Group Second");
    WaitForPictures();
    // Riddles has no picture for its solved task, so the card falls back to the category's icon.
    EXPECT_EQ(Card("riddles")->Find("Image")->GetComponent<engine::Image>()->sprite, Thumbnail("riddles/icon", "riddles"));
    engine::AudioDevice::ClearPlayed();
    // Riddles is tapped before colors because an open gallery lies over the list and would keep
    // the tap from its card.
    ASSERT_TRUE(driver->Tap("Content/riddles"));
    driver->Frames(1);
    EXPECT_EQ(SoundsNamed("wrong"), 1);
    EXPECT_EQ(engine::Component::FindObjectOfType<modes::Gallery>(), nullptr);

    ASSERT_TRUE(driver->Tap("Content/colors"));
    driver->Frames(1);
    auto* gallery = engine::Component::FindObjectOfType<modes::Gallery>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->dirName, "colors");
    EXPECT_EQ(driver->SceneIndex(), 0);
}

TEST_F(BrowserTest, ATapOnAnOpenCategorySelectsItAndLoadsTheLevel) {
    Boot();
    OpenBrowser();
    driver->Tap("Content/Group First");
    driver->Frames(1);
    // Set to another category first, so the check below can pass only if the tap itself selects
    // colors.
    data->currentDir = "shapes";
    ASSERT_TRUE(driver->Tap("Content/colors"));
    driver->Frames(2);
    EXPECT_EQ(data->currentDir, "colors");
    EXPECT_EQ(driver->SceneIndex(), 1);
}

struct ScreenCase {
    int width, height;
    bool adjusted;
};

class ScreenShapeTest : public BrowserTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenShapeTest, TallOrWideScreensWidenTheBrowser) {
    const ScreenCase& c = GetParam();
    Boot(std::string(PQ_FIXTURES_DIR) + "/menu", c.width, c.height);
    OpenBrowser();
    GameObject* body = driver->Find("Directories/Body");
    ASSERT_NE(body, nullptr);
    // The size is relative to the anchors: -40 leaves the body narrower than its parent, 60 makes
    // it wider.
    EXPECT_FLOAT_EQ(body->transform.sizeDelta.x, c.adjusted ? 60.0f : -40.0f);
    auto* scaler = driver->Find("/Canvas")->GetComponent<engine::CanvasScaler>();
    EXPECT_FLOAT_EQ(scaler->referenceResolution.y, c.adjusted ? 1298.0f + 120.0f : 1298.0f);
}

// The longer side is 1.78 times the shorter at 1080 x 1920 and is left alone; at 2.0 and above,
// upright or lying, the browser is adjusted.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapeTest,
                         ::testing::Values(ScreenCase{1080, 1920, false}, ScreenCase{1080, 2160, true},
                                           ScreenCase{1080, 2340, true}, ScreenCase{2160, 1080, true},
                                           ScreenCase{1200, 1600, false}));

TEST_F(BrowserTest, ALongListScrollsByDragAndStopsAtItsEnds) {
    Boot();
    data->enableSubcategories = false;
    data->enableLevelLocking = false;
    for (int i = 0; i < 8; ++i) {
        // A copy of the first category with its tasks. It needs its own name, by which cards are
        // found, and a higher order number, which puts it after the pack's four.
        content::TasksDictionary extra = data->levelsData[0];
        extra.name = "extra" + std::to_string(i);
        extra.orderNumber = 10 + i;
        data->levelsData.push_back(extra);
    }
    OpenBrowser();
    auto* scroller = driver->Find("Directories/Body/Scroll")->GetComponent<ui::ScrollContent>();
    GameObject* content = Browser()->gameObject();
    // Twelve cards in six rows under the header: 26 + 6 * 330 + 5 * 26 + 40 units
    // of cards in a viewport of 1297.8 - 132.
    EXPECT_NEAR(scroller->MaxOffset(), 2176.0f - 1165.8f, 0.5f);
    // The pointer is kept across the drags, so this card must already be built and must not be
    // replaced while the list scrolls.
    GameObject* last = Card("extra7");
    EXPECT_LT(engine::RectTransformUtility::ScreenRect(last).y, 0) << "below the screen at first";

    // Screen y grows upwards, so this drag pulls the list up. On a screen 1920 pixels high its
    // 1400 pixels are about 946 units, short of the 1010.2 to scroll; the second drag reaches the
    // end.
    driver->Drag({540, 300}, {540, 1700});
    driver->Drag({540, 300}, {540, 1700});
    driver->Frames(1);
    // Exact although the two drags together go further than the range: the offset is held at its
    // limit.
    EXPECT_FLOAT_EQ(content->transform.anchoredPosition.y, scroller->MaxOffset());
    EXPECT_GE(engine::RectTransformUtility::ScreenRect(last).y, 0) << "the last row is on the screen";
    EXPECT_EQ(driver->SceneIndex(), 0) << "a drag that starts on a card is no tap";

    driver->Drag({540, 1500}, {540, 100});
    driver->Drag({540, 1500}, {540, 100});
    driver->Frames(1);
    EXPECT_FLOAT_EQ(content->transform.anchoredPosition.y, 0);
}

TEST_F(BrowserTest, AShortListDoesNotScroll) {
    Boot();
    data->enableSubcategories = false;
    data->enableLevelLocking = false;
    OpenBrowser();
    GameObject* content = Browser()->gameObject();
    // Lets the layout settle before the drag, so that the scroller works with the final size of
    // the list.
    driver->Frames(1);
    // Four cards in two rows fit the screen: nothing to scroll.
    driver->Drag({540, 900}, {540, 1500});
    driver->Frames(1);
    EXPECT_FLOAT_EQ(content->transform.anchoredPosition.y, 0);
    // This height counts cards, not rows: 4 * 330 = 1320 is more than the viewport's 1165.8, yet
    // nothing scrolls, so the scroll range does not come from it.
    EXPECT_FLOAT_EQ(Browser()->transform().sizeDelta.y, 4 * 330.0f);
}

}  // namespace

namespace {

struct ColumnsCase {
    int width, height, columns;
};

class BrowserColumnsTest : public BrowserTest, public ::testing::WithParamInterface<ColumnsCase> {};

// The browser takes as many columns as its width holds: two on a phone, three
// on a 3:4 tablet, every card wholly on the screen and apart from the next.
TEST_P(BrowserColumnsTest, AsManyColumnsAsTheWidthHolds) {
    const ColumnsCase& c = GetParam();
    Boot(std::string(PQ_FIXTURES_DIR) + "/menu", c.width, c.height);
    data->enableSubcategories = false;
    data->enableLevelLocking = false;
    OpenBrowser();
    driver->Frames(1);
    std::vector<engine::Rect> rects;
    for (const char* name : {"colors", "shapes", "numbers", "riddles"}) {
        // Stops the test here if a card is missing, since the next line measures it without a null
        // check.
        ASSERT_TRUE(Shown(name)) << name;
        rects.push_back(engine::RectTransformUtility::ScreenRect(Card(name)));
    }
    // Counts the leading cards level with the first, within a pixel. With three columns, cards 0
    // to 2 match and card 3 lies lower, so it ends at 3. This needs the names above in list order,
    // and four cards cannot show more than four columns.
    int firstRow = 1;
    while (firstRow < 4 && std::abs(rects[firstRow].y - rects[0].y) < 1) ++firstRow;
    EXPECT_EQ(firstRow, c.columns);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_GE(rects[i].xMin(), 0) << i;
        EXPECT_LE(rects[i].xMax(), static_cast<float>(c.width)) << i;
        // Only neighbours in the same row are compared; the first card of a new row starts at the
        // left again.
        if (i > 0 && std::abs(rects[i].y - rects[i - 1].y) < 1) {
            EXPECT_LT(rects[i - 1].xMax(), rects[i].xMin()) << i;
        }
    }
}

// The two 3:4 tablets differ in pixels but both get three columns, so the shape of the screen
// decides, not its resolution.
INSTANTIATE_TEST_SUITE_P(Screens, BrowserColumnsTest,
                         ::testing::Values(ColumnsCase{1080, 1920, 2}, ColumnsCase{1080, 2340, 2},
                                           ColumnsCase{1536, 2048, 3}, ColumnsCase{1200, 1600, 3}));

}  // namespace
