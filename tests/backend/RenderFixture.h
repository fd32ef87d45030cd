#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiModule.h"

// A bare engine drawing to a 1080 x 1920 offscreen screen; each test builds a
// small scene, runs a frame and looks at the captured pixels.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Reset();
        engine::UiModule::Install();
        backend = std::make_unique<engine::HeadlessBackend>(1080, 1920);
        ASSERT_TRUE(backend->IsReady());
        engine::Application::SetBackend(backend.get());
    }
    void TearDown() override {
        engine::Application::Reset();
        engine::Application::SetBackend(nullptr);
        backend.reset();
    }

    // Runs one frame and captures what it drew.
    const engine::Texture2D& Frame() {
        engine::Application::Step();
        EXPECT_TRUE(backend->Capture(shot));
        return shot;
    }

    // A screen-covering canvas with a plain background of the colour.
    static engine::GameObject* MakeCanvas(engine::Color background, int sortingOrder = 0) {
        using namespace engine;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        canvas->AddComponent<CanvasScaler>();
        GameObject* bg = GameObject::Create("Background", canvas);
        bg->transform.Stretch();
        bg->AddComponent<Image>()->color = background;
        return canvas;
    }

    // A fixed-size element anchored at a point of its parent (fractions).
    static engine::GameObject* Element(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 size) {
        engine::GameObject* o = engine::GameObject::Create("Element", parent);
        o->transform.SetAnchors(anchor);
        o->transform.sizeDelta = size;
        return o;
    }

    engine::Color32 At(float x, float y) const {
        return shot.GetPixel32(static_cast<int>(x), static_cast<int>(y));
    }
    static bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 8) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    // Pixels inside the rectangle (device pixels, bottom-left origin) that pass the test.
    int Count(engine::Rect r, const std::function<bool(engine::Color32)>& pass) const {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(shot.height(), static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(shot.width(), static_cast<int>(r.xMax())); ++x)
                n += pass(shot.GetPixel32(x, y));
        return n;
    }
    static engine::Rect Grow(engine::Rect r, float by) {
        return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
    }

    std::unique_ptr<engine::HeadlessBackend> backend;
    engine::Texture2D shot;
};

inline const engine::Color32 red{255, 0, 0, 255};
inline const engine::Color32 green{0, 255, 0, 255};
inline const engine::Color32 blue{0, 0, 255, 255};
inline const engine::Color32 white{255, 255, 255, 255};
inline bool Dark(engine::Color32 c) { return c.r < 100 && c.g < 100 && c.b < 100; }
