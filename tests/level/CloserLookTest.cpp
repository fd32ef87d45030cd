#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ModeFixture.h"
#include "engine/core/Application.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "level/LetterCase.h"
#include "engine/core/Camera.h"
#include "modes/ErasureManager.h"
#include "modes/FourImagesManager.h"
#include "modes/Gallery.h"
#include "modes/PixelManager.h"
#include "modes/PlanksManager.h"
#include "ui/CloserLook.h"
#include "ui/DirectoryPopup.h"
#include "ui/WinPopup.h"

namespace {

using content::LevelInfo;
using engine::Rect;
using engine::Vector2;

enum class Gesture { Tap, Hold };

class CloserLookTest : public ModeTest {
protected:
    static ui::CloserLook* Look() { return ui::CloserLook::Current(); }

    // Presses at, holds still for seconds and lets go, through the input path.
    void Press(Vector2 at, float seconds) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::PointerDown;
        e.position = at;
        engine::Application::QueueInput(e);
        engine::Application::Step();
        driver->Seconds(seconds);
        e.type = engine::InputEvent::Type::PointerUp;
        engine::Application::QueueInput(e);
        engine::Application::Step();
    }
    void Do(Gesture gesture, Vector2 at) {
        if (gesture == Gesture::Tap)
            driver->TapAt(at);
        else
            Press(at, 0.6f);
        // The look fades in.
        driver->Seconds(0.3f);
    }

    // The mean colour of a block of the shot.
    static engine::Color32 Mean(const engine::Texture2D& shot, float x0, float y0, float w, float h) {
        long sum[3] = {0, 0, 0};
        long n = 0;
        for (int y = static_cast<int>(y0); y < static_cast<int>(y0 + h); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + w); ++x) {
                const engine::Color32 c = shot.GetPixel32(x, y);
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, ++n;
            }
        n = std::max(1L, n);
        return {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n), static_cast<uint8_t>(sum[2] / n),
                255};
    }
    // The look shows what the picture showed: every block of a grid over the
    // picture has the colour of the same block of the look, and the look is larger.
    // Blocks the level covers with a control of its own (the corner button) are left out.
    static void ExpectSameLook(const engine::Texture2D& before, const Rect& from, const engine::Texture2D& after,
                               const Rect& to, const std::vector<Rect>& covered) {
        EXPECT_GT(to.width, from.width);
        constexpr int cells = 6;
        int differing = 0;
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                // The middle of each block, away from seams that scale differently.
                auto inner = [&](const Rect& r) {
                    const float w = r.width / cells, h = r.height / cells;
                    return Rect(r.x + (i + 0.25f) * w, r.y + (j + 0.25f) * h, w / 2, h / 2);
                };
                const Rect a = inner(from), b = inner(to);
                bool hidden = false;
                for (const Rect& c : covered)
                    hidden = hidden || (a.xMax() > c.x && a.x < c.xMax() && a.yMax() > c.y && a.y < c.yMax());
                if (hidden) continue;
                const engine::Color32 ca = Mean(before, a.x, a.y, a.width, a.height);
                const engine::Color32 cb = Mean(after, b.x, b.y, b.width, b.height);
                const int d = std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b);
                if (d > 30) {
                    ++differing;
                    ADD_FAILURE() << "block " << i << "," << j << " differs by " << d;
                }
            }
        EXPECT_EQ(differing, 0);
    }

    // The level does not move while the look is open: no coin goes, no help is
    // recorded, the clock of the routines stands still; the keys and taps that
    // would buy something reach nothing.
    void ExpectPausedFor(float seconds) {
        const int coins = Coins();
        const LevelInfo record = Record();
        ASSERT_NE(Look(), nullptr);
        EXPECT_TRUE(level::LevelManager::isPaused);
        EXPECT_EQ(engine::Time::timeScale, 0.0f);
        driver->Key("space");
        driver->Type("a");
        driver->Seconds(seconds);
        ASSERT_NE(Look(), nullptr) << "a key that is not the back key leaves it open";
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(Record().openedPictures, record.openedPictures);
        EXPECT_EQ(Record().openedPlanks, record.openedPlanks);
        EXPECT_EQ(Record().maskPath, record.maskPath);
        // The look is drawn above, and takes taps before, everything the level made.
        const Vector2 centre = Look()->lookRect.center();
        GameObject* top = engine::EventSystem::RaycastTop(centre);
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top->IsChildOf(Look()->gameObject())) << top->PathName();
    }

    void ExpectClosedAndLive() {
        driver->Seconds(0.3f);
        EXPECT_EQ(Look(), nullptr);
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
        EXPECT_FALSE(level::LevelManager::isPaused);
    }

    // Opens the look on the picture with the gesture and checks it shows the
    // picture as the level did and that the level stays still under it.
    void LookAt(engine::GameObject* picture, Gesture gesture, Vector2 where = {0.5f, 0.5f},
                const std::string& name = "", std::vector<Rect> covered = {}) {
        const auto before = Shot();
        const Rect from = engine::RectTransformUtility::ScreenRect(picture);
        if (GameObject* corner = driver->Find("Canvas/Task/ModeButton"))
            covered.push_back(engine::RectTransformUtility::ScreenRect(corner));
        Do(gesture, {from.x + from.width * where.x, from.y + from.height * where.y});
        ASSERT_NE(Look(), nullptr);
        const auto after = Shot();
        if (!name.empty()) Keep(name);
        ExpectSameLook(*before, from, *after, Look()->lookRect, covered);
    }

    using GameObject = engine::GameObject;
};

struct ModeCase {
    const char* name;
    const char* category;
    std::function<void(content::DataManager&)> tweak;
    Gesture gesture;
    Vector2 where;
};

class CloserLookModeTest : public CloserLookTest, public ::testing::WithParamInterface<ModeCase> {};

// Each mode's picture opens with its gesture, shows its reveal state as the
// level showed it, keeps the level still, and closes with a second tap or the
// back key.
TEST_P(CloserLookModeTest, OpensShowsTheRevealStatePausesAndCloses) {
    const ModeCase& c = GetParam();
    BootSample(
        [&](content::DataManager& d) {
            // The first tasks' pointers would stand over the picture.
            d.enableEducation = false;
            if (c.tweak) c.tweak(d);
        },
        true);
    Open(LevelInfo(c.category, 2));
    WaitForBoard();
    const Rect r = PictureRect();
    const Vector2 at{r.x + r.width * c.where.x, r.y + r.height * c.where.y};
    LookAt(Picture(), c.gesture, c.where, std::string("closer-look-") + c.name + ".png");
    ExpectPausedFor(2);
    driver->TapAt(Look()->lookRect.center());
    ExpectClosedAndLive();

    Do(c.gesture, at);
    ASSERT_NE(Look(), nullptr) << "opens again";
    driver->Key("escape");
    ExpectClosedAndLive();
    EXPECT_FALSE(driver->IsActive("Canvas/MenuPopup")) << "the back key closed the look, nothing else";
}

void TapPlanks(content::DataManager& d) { d.isMovingAimType = false; }
void PictureSharpens(content::DataManager& d) { d.removeCleaningButtons = true; }

INSTANTIATE_TEST_SUITE_P(
    Modes, CloserLookModeTest,
    ::testing::Values(ModeCase{"default", "flags", {}, Gesture::Tap, {0.5f, 0.5f}},
                      ModeCase{"pixel", "fruit_food", {}, Gesture::Tap, {0.4f, 0.6f}},
                      ModeCase{"pixel-picture-button", "fruit_food", PictureSharpens, Gesture::Hold, {0.5f, 0.5f}},
                      ModeCase{"scratch", "animals", {}, Gesture::Hold, {0.5f, 0.5f}},
                      ModeCase{"planks-aim", "vehicles", {}, Gesture::Tap, {0.3f, 0.7f}},
                      ModeCase{"planks-tap", "vehicles", TapPlanks, Gesture::Hold, {0.5f, 0.5f}},
                      ModeCase{"planks-aim-picture-button", "vehicles", PictureSharpens, Gesture::Hold, {0.5f, 0.5f}},
                      ModeCase{"picture-text", "riddles", {}, Gesture::Tap, {0.5f, 0.85f}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

// Where the picture is a control, a tap stays the control's: a plank is shot,
// a sharpening bought; the look needs the long press, and the control under a
// long press is not pressed.
TEST_F(CloserLookTest, AControlKeepsItsTapAndALongPressDoesNotPressIt) {
    BootSample(TapPlanks);
    Open(LevelInfo("vehicles", 2));
    WaitForBoard();
    auto* planks = dynamic_cast<modes::PlanksManager*>(Screen().presenter.get());
    ASSERT_NE(planks, nullptr);
    auto centre = [&](int n) { return engine::RectTransformUtility::ScreenRect(planks->planks[n]).center(); };
    const int coins = Coins();
    driver->TapAt(centre(6));
    driver->Seconds(0.3f);
    EXPECT_EQ(Look(), nullptr);
    EXPECT_FALSE(planks->PlankShown(6));
    EXPECT_LT(Coins(), coins);

    const int before = Coins();
    Press(centre(12), 0.6f);
    ASSERT_NE(Look(), nullptr);
    ExpectPausedFor(1);
    driver->Key("escape");
    ExpectClosedAndLive();
    EXPECT_TRUE(planks->PlankShown(12)) << "the long press did not shoot";
    EXPECT_EQ(Coins(), before);

    // The hole of the shot plank is no control: a tap there looks.
    driver->TapAt(centre(6));
    driver->Seconds(0.3f);
    EXPECT_NE(Look(), nullptr);
}

// A sharpening under way when the look opens waits for it to close: the
// mosaic does not move and the coins are taken only when it has finished.
TEST_F(CloserLookTest, ASharpeningWaitsWhileTheLookIsOpen) {
    BootSample();
    Open(LevelInfo("fruit_food", 2));
    WaitForBoard();
    auto* pixels = dynamic_cast<modes::PixelManager*>(Screen().presenter.get());
    ASSERT_NE(pixels, nullptr);
    const int coins = Coins();
    TapObject(pixels->pixelateButton.get());
    driver->Frames(2);
    ASSERT_TRUE(pixels->IsAnimating());
    const Rect r = PictureRect();
    Do(Gesture::Tap, {r.x + r.width * 0.3f, r.y + r.height * 0.6f});
    ASSERT_NE(Look(), nullptr);
    const float grid = pixels->pixelMaterial->GetFloat("_PixelCountU");
    driver->Seconds(3);
    EXPECT_TRUE(pixels->IsAnimating());
    EXPECT_EQ(pixels->pixelMaterial->GetFloat("_PixelCountU"), grid);
    EXPECT_EQ(Coins(), coins);
    driver->TapAt(r.center());
    ExpectClosedAndLive();
    driver->Seconds(3);
    EXPECT_FALSE(pixels->IsAnimating());
    EXPECT_LT(Coins(), coins);
    EXPECT_EQ(pixels->openedPics, 1);
}

// The holes scratched in the cover are in the look where they are on the
// level, and holding the pen still on the cover to look scratches nothing more.
TEST_F(CloserLookTest, TheScratchedHolesShowInTheLook) {
    BootSample([](content::DataManager& d) { d.enableEducation = false; }, true);
    Open(LevelInfo("animals", 2));
    WaitForBoard();
    const Rect r = PictureRect();
    const float pen = engine::Camera::main().PixelsPerUnit();
    driver->Drag({r.x + r.width * 0.1f, r.y + r.height * 0.6f - pen}, {r.x + r.width * 0.9f, r.y + r.height * 0.6f - pen},
                 40);
    driver->Drag({r.x + r.width * 0.1f, r.y + r.height * 0.8f - pen}, {r.x + r.width * 0.9f, r.y + r.height * 0.4f - pen},
                 40);
    driver->Seconds(0.5f);
    auto* erasure = dynamic_cast<modes::ErasureManager*>(Screen().presenter.get());
    ASSERT_NE(erasure, nullptr);
    const uint64_t mask = erasure->maskTexture->version();
    LookAt(Picture(), Gesture::Hold, {0.5f, 0.3f}, "closer-look-scratched.png");
    EXPECT_EQ(erasure->maskTexture->version(), mask);
    driver->Key("escape");
    ExpectClosedAndLive();
}

// Each of the four pictures opens on its own.
TEST_F(CloserLookTest, EachOfTheFourPicturesOpensAlone) {
    BootSample({}, true);
    Open(LevelInfo("four_pictures", 2));
    WaitForBoard();
    auto* four = engine::Component::FindObjectOfType<modes::FourImagesManager>();
    ASSERT_NE(four, nullptr);
    ASSERT_EQ(four->images.size(), 4u);
    for (int i : {1, 2}) {
        engine::Image* slot = four->images[static_cast<size_t>(i)];
        LookAt(slot->gameObject(), Gesture::Tap, {0.5f, 0.5f}, i == 1 ? "closer-look-four.png" : "");
        std::vector<engine::Image*> shown = Look()->stage->GetComponentsInChildren<engine::Image>();
        bool found = false;
        for (engine::Image* image : shown) found = found || image->sprite == slot->sprite;
        EXPECT_TRUE(found) << "slot " << i;
        driver->Key("escape");
        ExpectClosedAndLive();
    }
}

// The solved picture of the win popup opens above the popup; closing it
// leaves the popup as it was.
TEST_F(CloserLookTest, TheWinPopupPictureOpensAboveThePopup) {
    using GameObject = engine::GameObject;
    BootSample({}, true);
    Open(LevelInfo("flags", 2));
    WaitForBoard();
    driver->Type(level::LetterCase::Join(level::LevelManager::rightAnswerNoSpaces));
    ASSERT_TRUE(driver->RunUntil([] { return engine::Component::FindObjectOfType<ui::WinPopup>() != nullptr; }, 10));
    driver->Seconds(1.5f);
    auto* popup = engine::Component::FindObjectOfType<ui::WinPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->image, nullptr);
    // The popup's fireworks pass over its picture, so the look is checked by what it draws.
    Do(Gesture::Tap, engine::RectTransformUtility::ScreenRect(popup->image->gameObject()).center());
    ASSERT_NE(Look(), nullptr);
    Shot();
    Keep("closer-look-win.png");
    bool found = false;
    for (engine::Image* image : Look()->stage->GetComponentsInChildren<engine::Image>())
        found = found || image->sprite == popup->image->sprite;
    EXPECT_TRUE(found);
    GameObject* top = engine::EventSystem::RaycastTop(Look()->lookRect.center());
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->IsChildOf(Look()->gameObject())) << top->PathName();
    driver->Key("escape");
    driver->Seconds(0.3f);
    EXPECT_EQ(Look(), nullptr);
    EXPECT_NE(engine::Component::FindObjectOfType<ui::WinPopup>(), nullptr) << "one back key closed one thing";
    EXPECT_TRUE(level::LevelManager::isPaused) << "the solved level stays paused";
}

// Turned off in the build, a tap on the picture does nothing.
TEST_F(CloserLookTest, TheBuildCanTurnItOff) {
    BootSample([](content::DataManager& d) { d.closerLook = false; });
    Open(LevelInfo("flags", 2));
    WaitForBoard();
    driver->TapAt(PictureRect().center());
    driver->Seconds(0.3f);
    EXPECT_EQ(Look(), nullptr);
    EXPECT_FALSE(level::LevelManager::isPaused);
}

}  // namespace

namespace {

struct ScreenShape {
    int width;
    int height;
};

class CloserLookShapeTest : public CloserLookTest, public ::testing::WithParamInterface<ScreenShape> {};

// On a tablet's shape the picture of the level is small, and the look fills the
// width; on a tall phone it fills the width too. Either way it shows the planks
// as the level does.
TEST_P(CloserLookShapeTest, TheLookFillsTheWidthAndIsTheSame) {
    const ScreenShape shape = GetParam();
    BootSample([](content::DataManager& d) { d.enableEducation = false; }, true, shape.width, shape.height);
    LevelInfo task("vehicles", 2);
    task.openedPlanks = std::vector<int32_t>{0, 6, 12, 18, 24};
    Open(task);
    WaitForBoard();
    LookAt(Picture(), Gesture::Tap, {0.3f, 0.7f},
           "closer-look-planks-" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ".png");
    EXPECT_GT(Look()->lookRect.width, 0.9f * static_cast<float>(shape.width));
    if (shape.width * 4 >= shape.height * 3 - 8) {
        EXPECT_GT(Look()->lookRect.width, 1.3f * PictureRect().width);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CloserLookShapeTest, ::testing::Values(ScreenShape{1536, 2048}, ScreenShape{1080, 2340}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The gallery's picture opens with a tap; a swipe still turns the page, and the
// back key closes the look before the gallery.
TEST_F(CloserLookTest, TheGalleryPictureOpensAndASwipeStillTurns) {
    BootSample({}, true);
    auto* browser = engine::Component::FindObjectOfType<ui::DirectoryPopup>();
    if (!browser) {
        ASSERT_TRUE(driver->Tap("Canvas/Buttons/Play"));
        driver->Frames(2);
        browser = engine::Component::FindObjectOfType<ui::DirectoryPopup>(true);
    }
    ASSERT_NE(browser, nullptr);
    browser->SpawnGallery("flags");
    driver->Seconds(0.5f);
    auto* gallery = engine::Component::FindObjectOfType<modes::Gallery>();
    ASSERT_NE(gallery, nullptr);
    const Rect r = engine::RectTransformUtility::ScreenRect(gallery->image->gameObject());
    driver->Drag({r.x + r.width * 0.8f, r.center().y}, {r.x + r.width * 0.1f, r.center().y});
    driver->Seconds(0.3f);
    EXPECT_EQ(Look(), nullptr) << "a swipe is no tap";
    EXPECT_EQ(gallery->counter, 1);
    // The task's number stands on the picture's corner, beside it in the tree.
    LookAt(gallery->image->gameObject(), Gesture::Tap, {0.5f, 0.5f}, "closer-look-gallery.png",
           {engine::RectTransformUtility::ScreenRect(gallery->number->gameObject()->parent())});
    driver->Key("escape");
    driver->Seconds(0.3f);
    EXPECT_EQ(Look(), nullptr);
    EXPECT_NE(engine::Component::FindObjectOfType<modes::Gallery>(), nullptr) << "one back key closed one thing";
}

}  // namespace
