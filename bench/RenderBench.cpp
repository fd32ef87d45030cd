/*
 * Measures the cost of drawing one fixed UI screen through the engine and through hand-written SDL
 * calls. Scene300 builds and lays out the screen, and RawFrame reads the finished layout into a
 * flat copy list for the same SDL renderer. The first two benchmarks time each path alone, and the
 * third alternates them through MeasureRatio. Setup happens before each timing loop, so a RawFrame
 * must be built after its scene and must not outlive it.
 */
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "RatioTimer.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

namespace {
using namespace engine;

// A menu-like screen of 300 elements: 200 rounded, tinted, sliced panels in a
// 10 x 20 grid, half of them with a label (100 texts).
struct Scene300 {
    // Owned here, while Application gets only the raw pointer.
    std::unique_ptr<HeadlessBackend> backend;
    std::vector<Image*> panels;
    // One entry per even panel, in order, so the label of panel i is labels[i / 2].
    std::vector<Text*> labels;

    Scene300() {
        Log::SetStderr(false);
        Application::Reset();
        UiModule::Install();
        backend = std::make_unique<HeadlessBackend>(1080, 1920);
        Application::SetBackend(backend.get());
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        auto panel = ShapeSprites::RoundedPanel(16);
        for (int i = 0; i < 200; ++i) {
            GameObject* cell = GameObject::Create("Cell", canvas);
            cell->transform.anchorMin = cell->transform.anchorMax = {0, 1};
            cell->transform.pivot = {0, 1};
            cell->transform.sizeDelta = {66, 58};
            // Offsets run from the parent's top left corner with y pointing up, so lower rows are
            // more negative: i = 37 is column 7, row 3, at (512, -200).
            cell->transform.anchoredPosition = {8.0f + (i % 10) * 72.0f, -8.0f - (i / 10) * 64.0f};
            auto* image = cell->AddComponent<Image>();
            image->sprite = panel;
            image->type = Image::Type::Sliced;
            image->color = Color::FromBytes(static_cast<uint8_t>(60 + i % 7 * 25), 140, 220);
            panels.push_back(image);
            if (i % 2 == 0) {
                GameObject* label = GameObject::Create("Text", cell);
                label->transform.Stretch();
                auto* text = label->AddComponent<Text>();
                text->text = "Lv " + std::to_string(i);
                text->fontSize = 20;
                text->alignment = TextAnchor::MiddleCenter;
                labels.push_back(text);
            }
        }
        // Lays the canvas out and fills the caches, as any frame after the first.
        Application::Step();
        Application::Step();
    }
    // Resets the application and detaches the backend before destroying it, so Application never
    // holds a dangling pointer.
    ~Scene300() {
        Application::Reset();
        Application::SetBackend(nullptr);
        backend.reset();
        Log::SetStderr(true);
    }
};

// The same frame as a plain list of SDL calls: the textures and rectangles the
// renderer used, worked out beforehand, issued with nothing else in between.
struct RawFrame {
    // One SDL_RenderCopyF call with its tint; the texture pointer is borrowed and not destroyed
    // here.
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_FRect dst;
        SDL_Color tint;
    };
    SDL_Renderer* renderer;
    // In paint order: a panel's nine pieces, then its label if it has one.
    std::vector<Copy> copies;

    // Needs a scene that is already laid out, since positions come from ScreenRect and are never
    // refreshed.
    explicit RawFrame(Scene300& scene) : renderer(scene.backend->NativeRenderer()) {
        SceneRenderer& r = scene.backend->Renderer();
        // Must equal the backend height given in Scene300, as it is used to flip y.
        const int h = 1920;
        for (std::size_t i = 0; i < scene.panels.size(); ++i) {
            Image* image = scene.panels[i];
            const Sprite& sprite = *image->sprite;
            SDL_Texture* tex = r.textures.Get(*sprite.texture);
            Rect rect = RectTransformUtility::ScreenRect(image->gameObject());
            // Screen pixels per layout unit; a border of 16 at k = 1.5 covers 24 pixels.
            float k = rect.width / image->gameObject()->RectSize().x;
            float b = sprite.border.left * k;
            SDL_Color tint{static_cast<Uint8>(image->color.r * 255), static_cast<Uint8>(image->color.g * 255),
                           static_cast<Uint8>(image->color.b * 255), 255};
            // ScreenRect measures y upwards from the bottom and SDL downwards from the top, so a
            // top edge at yMax 1912 becomes y0 = 8.
            float x0 = rect.x, y0 = h - rect.yMax();
            // Cut lines of the nine-slice: corners keep the border size while the middle
            // stretches. The left border serves for all four sides.
            const float dx[4] = {0, b, rect.width - b, rect.width};
            const float dy[4] = {0, b, rect.height - b, rect.height};
            int sw = static_cast<int>(sprite.rect.width), bb = static_cast<int>(sprite.border.left);
            // Used for both columns and rows, which relies on a square sprite starting at the
            // texture's origin. Width 40 with border 16 gives cuts 0, 16, 24, 40.
            const int sx[4] = {0, bb, sw - bb, sw};
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    copies.push_back({tex, {sx[col], sx[row], sx[col + 1] - sx[col], sx[row + 1] - sx[row]},
                                      {x0 + dx[col], y0 + dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]}, tint});
            if (i % 2 == 0) {
                Text* text = scene.labels[i / 2];
                auto block = r.texts.Get(*text, k, static_cast<int>(rect.width), static_cast<int>(rect.height));
                // Centres the label in its panel and rounds to whole pixels: a 41-wide block in a
                // 66-wide panel at x0 = 0 starts at 12.5, rounded to 13.
                copies.push_back({block.texture, {0, 0, block.width, block.height},
                                  {std::round(x0 + (rect.width - block.width) / 2),
                                   std::round(y0 + (rect.height - block.height) / 2), static_cast<float>(block.width),
                                   static_cast<float>(block.height)},
                                  {255, 255, 255, 255}});
            }
        }
    }

    void Draw() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Copy& c : copies) {
            // Colour and alpha mods stay on the texture, and the panels share one, so they are set
            // again before each copy.
            SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(c.texture, c.tint.a);
            SDL_RenderCopyF(renderer, c.texture, &c.src, &c.dst);
        }
        // SDL may batch copies; flushing puts their execution inside the timed call.
        SDL_RenderFlush(renderer);
    }
};

// Renders without Application::Step, so frame updates are not timed; the flush matches the one in
// RawFrame::Draw.
void EngineFrame(Scene300& scene) {
    scene.backend->Render();
    SDL_RenderFlush(scene.backend->NativeRenderer());
}

// One frame of the 300-element screen through the engine's renderer.
void BM_RenderFrame300(benchmark::State& state) {
    Scene300 scene;
    for (auto _ : state) EngineFrame(scene);
    state.counters["drawCalls"] = scene.backend->Renderer().drawCalls;
}
BENCHMARK(BM_RenderFrame300)->Unit(benchmark::kMillisecond);

// The same frame as direct SDL calls.
void BM_RenderFrame300RawSdl(benchmark::State& state) {
    Scene300 scene;
    RawFrame raw(scene);
    for (auto _ : state) raw.Draw();
    // 200 panels of nine pieces plus 100 labels make 1900 copies.
    state.counters["drawCalls"] = static_cast<double>(raw.copies.size());
}
BENCHMARK(BM_RenderFrame300RawSdl)->Unit(benchmark::kMillisecond);

// Both, alternating in the same loop: ratio = engine time / direct SDL time (target <= 1.3).
void BM_RenderFrame300Ratio(benchmark::State& state) {
    Scene300 scene;
    RawFrame raw(scene);
    MeasureRatio(state, "sdl_ms", [&] { EngineFrame(scene); }, [&] { raw.Draw(); });
}
BENCHMARK(BM_RenderFrame300Ratio)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
