#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ModeFixture.h"
#include "content/ElementType.h"
#include "engine/anim/ParticleSystem.h"
#include "modes/AimHandler.h"
#include "modes/PlanksManager.h"
#include "ui/CloserLook.h"

namespace {

using content::LevelInfo;
using engine::Vector2;

class PlanksModeTest : public ModeTest {
protected:
    static void TapMode(content::DataManager& d) { d.isMovingAimType = false; }

    modes::PlanksManager& Planks() {
        auto* p = dynamic_cast<modes::PlanksManager*>(Screen().presenter.get());
        EXPECT_NE(p, nullptr);
        return *p;
    }
    engine::GameObject* Plank(int n) { return Planks().planks[static_cast<size_t>(n)]; }
    engine::Vector2 PlankCentre(int n) { return engine::RectTransformUtility::ScreenRect(Plank(n)).center(); }
    LevelInfo Task(std::optional<std::vector<int32_t>> open = std::nullopt) {
        LevelInfo info("vehicles", 1);
        info.openedPlanks = std::move(open);
        return info;
    }
    modes::AimHandler* Aim() {
        return Planks().aimGo ? Planks().aimGo->GetComponent<modes::AimHandler>() : nullptr;
    }
    // Holds the live crosshair still over a world point.
    void HoldAimAt(Vector2 world) {
        ASSERT_NE(Aim(), nullptr);
        Planks().aimGo->SetPosition({world.x, world.y, 0});
        Aim()->OnStart(world, world);
    }
    Vector2 PlankWorld(int n) { return Plank(n)->position().xy(); }
    void PressAim() { TapObject(Planks().aimButton.get()); }
};

// gridSize² planks, numbered in the order the grid lays them out: rows from the
// top, left to right.
TEST_F(PlanksModeTest, TwentyFivePlanksInLayoutOrder) {
    BootSample(TapMode);
    Open(Task());
    driver->Frames(1);
    ASSERT_EQ(Planks().planks.size(), 25u);
    for (int i = 0; i < 25; ++i) {
        Vector2 c = PlankCentre(i);
        if (i % 5 > 0) {
            EXPECT_GT(c.x, PlankCentre(i - 1).x) << i;
        }
        if (i >= 5) {
            EXPECT_LT(c.y, PlankCentre(i - 5).y) << i;
        }
        EXPECT_TRUE(Planks().PlankShown(i));
    }
    EXPECT_FALSE(driver->IsActive("Canvas/Task/ModeButton")) << "tapping planks needs no aim button";
}

// A resumed task shows exactly the planks that were not shot; numbers from a
// save that name no plank are dropped.
TEST_F(PlanksModeTest, ResumedTaskShowsTheHoles) {
    BootSample(TapMode, true);
    Open(Task(std::vector<int32_t>{3, 7, 99, -1, 7}));
    WaitForBoard();
    for (int i = 0; i < 25; ++i) EXPECT_EQ(Planks().PlankShown(i), i != 3 && i != 7) << i;
    EXPECT_EQ(Planks().planksOppened, (std::vector<int32_t>{3, 7}));
    const auto shot = Shot();
    Keep("planks-resumed.png");
    // Every plank is drawn from the same wood; the holes show the picture.
    auto at = [&](int n) {
        Vector2 c = PlankCentre(n);
        return shot->GetPixel32(static_cast<int>(c.x) + 20, static_cast<int>(c.y) + 30);
    };
    auto woody = [](engine::Color32 c) { return c.r > c.g && c.g > c.b && c.r - c.b > 50; };
    EXPECT_TRUE(woody(at(2)));
    EXPECT_TRUE(woody(at(8)));
    EXPECT_FALSE(woody(at(3)) && woody(at(7))) << "both holes cannot show wood";
}

// Tapping a plank removes it for plankCost, with a puff in the level colour.
TEST_F(PlanksModeTest, TappedPlankIsRemovedAndCharged) {
    BootSample(TapMode, true);
    Open(Task());
    WaitForBoard();
    const int coins = Coins();
    const auto before = Shot();
    const Vector2 c = PlankCentre(12);
    driver->TapAt(c);
    EXPECT_FALSE(Planks().PlankShown(12));
    EXPECT_EQ(Coins(), coins - data->plankCost);
    ASSERT_TRUE(Record().openedPlanks.has_value());
    EXPECT_EQ(*Record().openedPlanks, std::vector<int32_t>{12});
    EXPECT_EQ(SoundsNamed("shot"), 1);
    auto* puff = Picture()->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->startColor.r, level::UIManager::levelColor.r);
    driver->Seconds(2.2f);
    EXPECT_EQ(Picture()->GetComponentInChildren<engine::ParticleSystem>(), nullptr) << "the puff is gone after 2 s";
    const auto after = Shot();
    const int x = static_cast<int>(c.x) + 20, y = static_cast<int>(c.y) + 30;
    EXPECT_FALSE(before->GetPixel32(x, y) == after->GetPixel32(x, y)) << "plank versus hole";
    const Vector2 n = PlankCentre(11);
    EXPECT_TRUE(before->GetPixel32(static_cast<int>(n.x) + 20, static_cast<int>(n.y) + 30) ==
                after->GetPixel32(static_cast<int>(n.x) + 20, static_cast<int>(n.y) + 30));
}

TEST_F(PlanksModeTest, TooFewCoinsRemoveNothing) {
    BootSample([](content::DataManager& d) {
        TapMode(d);
        d.startCoins = 1;
    });
    Open(Task());
    WaitForBoard();
    driver->TapAt(PlankCentre(0));
    EXPECT_TRUE(Planks().PlankShown(0));
    EXPECT_EQ(Coins(), 1);
    EXPECT_EQ(SoundsNamed("wrong"), 1);
    EXPECT_FALSE(Record().openedPlanks.has_value());
}

// In crosshair mode the aim button starts the crosshair and fires it; firing at
// a hole plays "miss" and still costs a shot.
TEST_F(PlanksModeTest, CrosshairShotAndMissBothCharge) {
    BootSample();
    Open(Task());
    EXPECT_EQ(level::LevelManager::lastEducationRequest, content::ElementType::education_aim_button);
    WaitForBoard();
    const int coins = Coins();
    driver->TapAt(PlankCentre(12));
    EXPECT_TRUE(Planks().PlankShown(12)) << "planks are not tapped in crosshair mode";
    EXPECT_EQ(Coins(), coins);
    // The picture is no control here: the tap took a closer look, which the back key closes.
    driver->Seconds(0.3f);
    ASSERT_NE(ui::CloserLook::Current(), nullptr);
    driver->Key("escape");
    driver->Seconds(0.3f);
    ASSERT_EQ(ui::CloserLook::Current(), nullptr);

    PressAim();
    EXPECT_TRUE(Planks().isAiming);
    EXPECT_EQ(SoundsNamed("startAim"), 1);
    HoldAimAt(PlankWorld(12));
    PressAim();
    EXPECT_FALSE(Planks().isAiming);
    EXPECT_FALSE(Planks().PlankShown(12));
    EXPECT_EQ(Coins(), coins - data->plankCost);
    driver->Frames(1);
    EXPECT_EQ(Planks().aimGo.get(), nullptr);

    PressAim();
    HoldAimAt(PlankWorld(12));
    PressAim();
    EXPECT_EQ(SoundsNamed("miss"), 1);
    EXPECT_EQ(Coins(), coins - 2 * data->plankCost);
    EXPECT_EQ(*Record().openedPlanks, std::vector<int32_t>{12});
}

// A shot that finds no plank at all has nothing to pay for.
TEST_F(PlanksModeTest, ShotThatFindsNoPlankChargesNothing) {
    BootSample();
    Open(Task());
    WaitForBoard();
    const int coins = Coins();
    PressAim();
    HoldAimAt(PlankWorld(0) + Vector2{-3, 3});
    PressAim();
    EXPECT_EQ(SoundsNamed("miss"), 1);
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(Record().openedPlanks.has_value());
}

// Escape while aiming takes the crosshair away without a shot, and the level
// menu stays shut; while idle the planks do nothing with it (the menu opens).
TEST_F(PlanksModeTest, EscapeCancelsTheAim) {
    BootSample();
    Open(Task());
    WaitForBoard();
    const int coins = Coins();
    PressAim();
    engine::Image* face = Planks().aimButton->GetComponent<engine::Image>();
    EXPECT_NE(face->color.g, 1.0f) << "the aim button turns red while aiming";
    driver->Key("escape");
    driver->Frames(1);
    EXPECT_FALSE(Planks().isAiming);
    EXPECT_EQ(Planks().aimGo.get(), nullptr);
    EXPECT_EQ(face->color.g, 1.0f);
    EXPECT_FALSE(driver->IsActive("Canvas/MenuPopup"));
    EXPECT_EQ(Coins(), coins);
    for (int i = 0; i < 25; ++i) EXPECT_TRUE(Planks().PlankShown(i));

    driver->Key("escape");
    driver->Frames(1);
    EXPECT_FALSE(Planks().isAiming);
    EXPECT_TRUE(driver->IsActive("Canvas/MenuPopup"));
    EXPECT_EQ(Coins(), coins);
}

// The crosshair circles anticlockwise: right edge, top, left, bottom, each leg
// ending within two thirds of the edge, away from the corner it came from.
TEST_F(PlanksModeTest, CrosshairWalksTheFourEdges) {
    BootSample();
    Open(Task());
    WaitForBoard();
    PressAim();
    modes::AimHandler* aim = Aim();
    ASSERT_NE(aim, nullptr);
    const Vector2 l = Planks().leftBounds, r = Planks().rightBounds;
    std::vector<int> sides{aim->currentSide};
    std::vector<Vector2> targets{aim->moveToPoint};
    for (int frame = 0; frame < 600 && sides.size() < 6; ++frame) {
        driver->Frames(1);
        if (aim->currentSide != sides.back()) {
            sides.push_back(aim->currentSide);
            targets.push_back(aim->moveToPoint);
        }
    }
    ASSERT_GE(sides.size(), 6u);
    EXPECT_EQ(sides, (std::vector<int>{2, 3, 4, 1, 2, 3}));
    const float hx = (r.x - l.x) / 1.5f, hy = (r.y - l.y) / 1.5f, eps = 1e-4f;
    for (size_t i = 1; i < sides.size(); ++i) {
        // The target was picked where the previous leg ended.
        const Vector2 p = targets[i - 1], t = targets[i];
        const bool nearTop = std::abs(r.y - p.y) < std::abs(l.y - p.y);
        const bool nearRight = std::abs(r.x - p.x) < std::abs(l.x - p.x);
        const bool xRight = t.x >= r.x - hx - eps, xLeft = t.x <= l.x + hx + eps;
        const bool yLow = t.y <= l.y + hy + eps, yHigh = t.y >= r.y - hy - eps;
        switch (sides[i]) {
            case 1: EXPECT_EQ(t.y, l.y); EXPECT_TRUE(nearTop ? xRight : xLeft) << i; break;
            case 2: EXPECT_EQ(t.x, r.x); EXPECT_TRUE(nearRight ? yLow : yHigh) << i; break;
            case 3: EXPECT_EQ(t.y, r.y); EXPECT_TRUE(nearTop ? xRight : xLeft) << i; break;
            case 4: EXPECT_EQ(t.x, l.x); EXPECT_TRUE(nearRight ? yLow : yHigh) << i; break;
        }
        EXPECT_TRUE(t.x >= l.x - eps && t.x <= r.x + eps && t.y >= l.y - eps && t.y <= r.y + eps);
    }
}

// Without cleaning buttons the picture itself starts and fires the crosshair,
// and the planks let taps through to it.
TEST_F(PlanksModeTest, PictureIsTheAimButtonWithoutCleaningButtons) {
    BootSample([](content::DataManager& d) { d.removeCleaningButtons = true; });
    Open(Task());
    EXPECT_EQ(level::LevelManager::lastEducationRequest, content::ElementType::education_aim_image);
    EXPECT_FALSE(driver->IsActive("Canvas/Task/ModeButton"));
    WaitForBoard();
    driver->TapAt(PlankCentre(6));
    ASSERT_TRUE(Planks().isAiming);
    HoldAimAt(PlankWorld(6));
    driver->TapAt(PlankCentre(18));
    EXPECT_FALSE(Planks().isAiming);
    EXPECT_FALSE(Planks().PlankShown(6));
    EXPECT_TRUE(Planks().PlankShown(18));
}

// At a desk Space starts and fires the crosshair, and letters still type.
TEST_F(PlanksModeTest, SpaceAimsAndFires) {
    BootSample();
    Open(Task());
    WaitForBoard();
    driver->Key("space");
    ASSERT_TRUE(Planks().isAiming);
    HoldAimAt(PlankWorld(4));
    driver->Key("space");
    EXPECT_FALSE(Planks().PlankShown(4));
    driver->Type("c");
    EXPECT_EQ(Slots().substr(0, 1), "C");
}

}  // namespace
