/*
 * Boots the sample build anew for every pairing of window shape and banner position, brings it to
 * one screen and checks the rectangles of what lies there. Screens() is the table behind it: an
 * entry knows how to reach its screen, where to look for buttons and what else must stay visible,
 * and the test parameter is an index into that table. A pass sets the banner and win popup
 * options, opens the screen, lets it settle, collects the rectangles, then compares them with the
 * free room and with each other. The options have to be set before the screen is opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing/Driver.h"
#include "content/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/LetterCase.h"
#include "level/LevelManager.h"
#include "ui/LanguagePopup.h"
#include "ui/ResolutionSolver.h"
#include "ui/SimpleWinPopup.h"

namespace {

using engine::GameObject;
using engine::Rect;

// Only names the variant under test: None turns the banner setting off, Top and Bottom turn it on
// and choose its edge. The height travels separately in ui::ResolutionSolver::Banner.
enum class Banner { None, Top, Bottom };

// Window size in pixels. With eight shapes and three banner variants, one screen is booted up to
// 24 times, so each new shape adds three boots to every screen.
struct Shape {
    int width, height;
};

// Tablets and phones held upright, and a window wider than it is high.
const Shape shapes[] = {{1536, 2048}, {1200, 1920}, {1080, 1920}, {1080, 2160}, {1080, 2340},
                        {1440, 3200}, {720, 1280},  {2048, 1536}};

// One screen of the sample build: how a player gets there, which object holds
// what can be tapped (null: the whole scene), the elements that must stay in
// view though nobody taps them, and whether the banner is on screen (every
// popup and the menu pause the game, which hides it).
struct Screenful {
    // Entries are filled by position, so a new field belongs at the end, or the trailing flags in
    // Screens() shift. The name also becomes the test's name and must stay unique once its
    // punctuation is replaced by underscores.
    std::string name;
    // Starts from the freshly booted menu and returns false when the screen was not reached, which
    // ends the test.
    std::function<bool(app::Driver&)> open;
    // A function and not a pointer, because the object may exist only after open has run. A null
    // result fails the test.
    std::function<GameObject*()> root;
    // Full scene paths. A path that finds nothing fails the test, so renaming one of these objects
    // means changing it here too.
    std::vector<std::string> keep;
    bool showsBanner = false;
    // Copied into the DataManager before open runs, so that solving the task brings up the simple
    // popup instead of the full one.
    bool simpleWinPopup = false;
};

// Writes the two corners in whole pixels, for example [0,62 - 1080,1920]. As the edges are
// rounded, a reported overlap of little more than a pixel can look smaller in the message.
std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "[" << std::lround(r.xMin()) << "," << std::lround(r.yMin()) << " - " << std::lround(r.xMax()) << ","
        << std::lround(r.yMax()) << "]";
    return out.str();
}

// Built from the object upwards, each parent put in front: Play, then Buttons/Play, then
// Canvas/Buttons/Play.
std::string PathOf(const GameObject* o) {
    std::string path = o->name;
    for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Strict: the walk starts at b's parent, so an object is not its own ancestor and callers test for
// equality themselves.
bool IsAncestor(const GameObject* a, const GameObject* b) {
    for (const GameObject* p = b->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

// Rectangles that do not meet give zero size, never a negative one: spans 0 to 10 and 20 to 30
// would give 10 - 20 = -10, raised to 0.
Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The rectangle is a snapshot taken when the item is collected. The object belongs to the running
// game, so items must not outlive the driver of their pass.
struct Item {
    const GameObject* object;
    Rect rect;
};

// The part of the object a player sees: cut by the masks above it.
Rect Visible(const GameObject* o) {
    Rect r = engine::RectTransformUtility::ScreenRect(o);
    // Every masking ancestor cuts in turn, so nested masks add up. A button scrolled fully out of
    // its list ends with no width or height.
    for (const GameObject* p = o->parent(); p; p = p->parent())
        if (p->GetComponent<engine::RectMask2D>()) r = Intersection(r, engine::RectTransformUtility::ScreenRect(p));
    return r;
}

void CollectButtons(const GameObject* o, std::vector<Item>& out) {
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!o->activeSelf()) return;
    // A button that cannot be pressed is left out, yet its children are still searched.
    if (auto* button = o->GetComponent<engine::Button>(); button && button->interactable) {
        Rect r = Visible(o);
        // Drops buttons that a mask hides entirely or down to half a pixel; a player can neither
        // see nor tap them.
        if (r.width > 0.5f && r.height > 0.5f) out.push_back({o, r});
    }
    for (const GameObject* child : o->children()) CollectButtons(child, out);
}

// Opens the level scene on the category's current task and lets the board appear.
bool OpenLevel(app::Driver& driver, const std::string& category) {
    // Set before the load, because the level scene is to open on this category.
    content::DataManager::Instance()->currentDir = category;
    engine::SceneManager::LoadScene(1);
    driver.Frames(2);
    driver.Seconds(1.5f);
    return driver.SceneIndex() == 1;
}

bool OpenBrowser(app::Driver& driver) {
    if (!driver.Tap("Canvas/Buttons/Play")) return false;
    driver.Seconds(0.3f);
    return driver.IsActive("Canvas/Directories");
}

bool Solve(app::Driver& driver) {
    if (!OpenLevel(driver, "flags")) return false;
    // True only says that the level opened and the answer was typed. Which win popup appeared is
    // for the caller to check.
    driver.Type(level::LetterCase::Join(level::LevelManager::rightAnswer));
    // The multiplier comes in 1.7 s after the popup.
    driver.Seconds(4.0f);
    return true;
}

GameObject* Find(const char* path) { return GameObject::FindByPath(path); }

constexpr const char* privacyCard = "Canvas/Buttons/DevGdprPanel";

// Building the table must not touch the game: it is also called while the tests are being
// registered and named, before any driver exists. That is why entries hold only lambdas and paths.
std::vector<Screenful> Screens() {
    std::vector<Screenful> list;
    // The promotion framework's privacy card asks once, over the menu (the menu
    // is measured as it is once the card is answered).
    list.push_back({"privacy card", [](app::Driver& d) { return d.IsActive(privacyCard); },
                    [] { return Find(privacyCard); },
                    {}});
    list.push_back({"menu",
                    [](app::Driver& d) {
                        // Answers the card only if it is up, so the entry works whether or not the
                        // card was shown.
                        if (d.IsActive(privacyCard) && !d.Tap(std::string(privacyCard) + "/Card/Decline")) return false;
                        d.Frames(2);
                        return d.IsActive("Canvas/Buttons/Play") && !d.IsActive(privacyCard);
                    },
                    [] { return Find("Canvas/Buttons"); },
                    {"Canvas/Buttons/Title", "Canvas/Buttons/Subtitle", "Canvas/Buttons/DailyGift"}});
    list.push_back({"browser", OpenBrowser, [] { return Find("Canvas/Directories"); },
                    {"Canvas/Directories/Header/Title"}});
    list.push_back({"browser of a group",
                    [](app::Driver& d) {
                        if (!OpenBrowser(d) || !d.Tap("Content/Group World")) return false;
                        d.Seconds(0.3f);
                        return true;
                    },
                    [] { return Find("Canvas/Directories"); },
                    {"Canvas/Directories/Header/Title"}});
    list.push_back({"language popup",
                    [](app::Driver& d) {
                        if (!d.Tap("Canvas/Buttons/Settings/Language")) return false;
                        d.Seconds(0.3f);
                        // Also protects the root function below, which uses the found popup
                        // without checking it.
                        return engine::Component::FindObjectOfType<ui::LanguagePopup>() != nullptr;
                    },
                    [] { return engine::Component::FindObjectOfType<ui::LanguagePopup>()->gameObject(); },
                    {}});
    // The lambda copies the pointer to the literal. Capturing the loop variable by reference would
    // leave it dangling once the loop is over.
    for (const char* category : {"flags", "fruit_food", "animals", "vehicles", "riddles", "flags_quiz", "four_pictures"})
        list.push_back({std::string("level of ") + category,
                        [category](app::Driver& d) { return OpenLevel(d, category); }, [] { return Find("Canvas"); },
                        {"Canvas/Task"}, true});
    list.push_back({"hints popup",
                    [](app::Driver& d) {
                        return OpenLevel(d, "flags") && d.Tap("Canvas/TopBar/HintsButton") &&
                               d.IsActive("Canvas/HintPopup");
                    },
                    [] { return Find("Canvas/HintPopup"); },
                    {}});
    list.push_back({"in-level menu",
                    [](app::Driver& d) {
                        return OpenLevel(d, "flags") && d.Tap("Canvas/TopBar/MenuButton") && d.IsActive("Canvas/MenuPopup");
                    },
                    [] { return Find("Canvas/MenuPopup"); },
                    {}});
    list.push_back({"win popup",
                    [](app::Driver& d) { return Solve(d) && d.IsActive("Canvas/Main/WinPopup"); },
                    [] { return Find("Canvas/Main/WinPopup"); },
                    {"Canvas/Main/WinPopup/Header", "Canvas/Main/WinPopup/Frame", "Canvas/Main/WinPopup/Answer"}});
    list.push_back({"simple win popup",
                    [](app::Driver& d) {
                        return Solve(d) && engine::Component::FindObjectOfType<ui::SimpleWinPopup>() != nullptr;
                    },
                    [] { return engine::Component::FindObjectOfType<ui::SimpleWinPopup>()->gameObject(); },
                    {},
                    false,
                    true});
    return list;
}

// Every screen of the game laid out on phone and tablet shapes, with no banner
// and with one at the top or the bottom: nothing a player can tap (nor the
// picture, the titles and the character) overlaps another or leaves the
// screen, and nothing sits under the banner.
class ScreenFitTest : public ::testing::TestWithParam<size_t> {};

TEST_P(ScreenFitTest, EveryElementStaysOnTheScreenAndApart) {
    const Screenful screen = Screens()[GetParam()];
    for (const Shape& shape : shapes) {
        for (Banner banner : {Banner::None, Banner::Top, Banner::Bottom}) {
            const std::string where = screen.name + " at " + std::to_string(shape.width) + "x" +
                                      std::to_string(shape.height) +
                                      (banner == Banner::None ? "" : banner == Banner::Top ? " with a top banner"
                                                                                           : " with a bottom banner");
            app::Driver::Options options;
            options.assetsDir = "";
            options.screenWidth = shape.width;
            options.screenHeight = shape.height;
            // Local to the pass, so one game is torn down before the next boots and no screen
            // inherits the state of the shape before.
            app::Driver driver(std::move(options));
            ASSERT_TRUE(driver.Booted()) << driver.BootError();
            driver.Frames(3);
            content::DataManager* data = content::DataManager::Instance();
            ASSERT_NE(data, nullptr);
            data->simplifiedWinPopup = screen.simpleWinPopup;
            data->adsSettings.adMobBanner = banner != Banner::None;
            data->adsSettings.bannerOnTop = banner == Banner::Top;
            // The ad network's banner: ratio x 35 device pixels high.
            const float ratio = static_cast<float>(std::max(shape.width, shape.height)) /
                                static_cast<float>(std::min(shape.width, shape.height));
            // The longer side is divided by the shorter, so a turned window gets the same banner.
            // The cast cuts the fraction: 1080x1920 gives 1.78 x 35 = 62.2, so 62, and 1440x3200
            // gives 77.8, so 77.
            const int bannerHeight = static_cast<int>(ratio * 35);
            if (banner != Banner::None)
                ui::ResolutionSolver::banner = [bannerHeight] { return ui::ResolutionSolver::Banner{true, bannerHeight}; };
            ASSERT_TRUE(screen.open(driver)) << where << ": could not open the screen";
            // Popups scale in: measured once they stand still.
            driver.Seconds(0.5f);

            GameObject* root = screen.root();
            ASSERT_NE(root, nullptr) << where;
            std::vector<Item> items;
            CollectButtons(root, items);
            for (const std::string& path : screen.keep) {
                GameObject* o = GameObject::FindByPath(path);
                ASSERT_NE(o, nullptr) << where << ": no " << path;
                items.push_back({o, Visible(o)});
            }
            // With nothing collected, both checks below would pass without having measured
            // anything.
            ASSERT_FALSE(items.empty()) << where;

            Rect room{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
            // y grows upwards, so a top banner only lowers the upper edge, while a bottom one also
            // lifts the lower edge. At 1080x1920 with a banner of 62, the room runs from 0 to 1858
            // or from 62 to 1920.
            if (screen.showsBanner && banner == Banner::Top) room.height -= static_cast<float>(bannerHeight);
            if (screen.showsBanner && banner == Banner::Bottom) {
                room.y += static_cast<float>(bannerHeight);
                room.height -= static_cast<float>(bannerHeight);
            }
            // One pixel of tolerance for fractional edges: on a screen 1080 wide, a right edge at
            // 1080.6 passes and one at 1081.5 fails.
            constexpr float slack = 1;
            for (const Item& item : items) {
                const bool inside = item.rect.xMin() >= room.xMin() - slack && item.rect.xMax() <= room.xMax() + slack &&
                                    item.rect.yMin() >= room.yMin() - slack && item.rect.yMax() <= room.yMax() + slack;
                EXPECT_TRUE(inside) << where << ": " << PathOf(item.object) << " " << Describe(item.rect)
                                    << " leaves the screen " << Describe(room);
            }
            for (size_t i = 0; i < items.size(); ++i)
                for (size_t j = i + 1; j < items.size(); ++j) {
                    const Item& a = items[i];
                    const Item& b = items[j];
                    // A kept element that is also a button is listed twice, and a button may lie
                    // inside another listed object; neither counts as an overlap.
                    if (a.object == b.object || IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
                    const Rect both = Intersection(a.rect, b.rect);
                    // Both sides must exceed the slack, so elements that merely share an edge or a
                    // thin strip pass.
                    EXPECT_FALSE(both.width > slack && both.height > slack)
                        << where << ": " << PathOf(a.object) << " " << Describe(a.rect) << " overlaps "
                        << PathOf(b.object) << " " << Describe(b.rect);
                }
            if (HasFailure()) return;  // one shape's faults at a time
        }
    }
}

// The range excludes its end, so the indices run from 0 to the last entry of the table.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest, ::testing::Range<size_t>(0, Screens().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = Screens()[info.param].name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "in-level menu" becomes in_level_menu. The cast below is
                             // needed because isalnum is undefined for negative char values.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
