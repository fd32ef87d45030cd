#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/testing/Driver.h"
#include "content/DataManager.h"
#include "content/LevelInfo.h"
#include "engine/backend/BackendFactory.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/InputEvent.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"
#include "modes/ErasureManager.h"

namespace {

using engine::Application;
using engine::InputEvent;
using engine::Vector2;

void Pointer(InputEvent::Type type, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.position = at;
    Application::QueueInput(e);
}

// A 60-frame scratch stroke across the sample build's scratch-off picture,
// drawn on a 1080x1920 offscreen screen, against 60 idle frames of the same
// level, drawn in full, once its shavings have settled. Each stroke runs over
// a fresh row of the cover, so every frame writes the mask; the cover is laid
// again, untimed, when the rows run out.
void BM_ScratchFrame(benchmark::State& state) {
    app::Driver::Options options;
    options.backend = engine::CreateHeadlessBackend(1080, 1920);
    app::Driver driver(std::move(options));
    if (!driver.Booted()) {
        state.SkipWithError(driver.BootError().c_str());
        return;
    }
    driver.Frames(1);
    content::DataManager* data = content::DataManager::Instance();
    data->startCoins = 1000000;
    data->InitializeSaveData();
    data->saveInstance()->SetDirectoryState(std::make_shared<content::LevelInfo>("animals", 1));
    data->currentDir = "animals";
    engine::SceneManager::LoadScene(1);
    driver.Seconds(1.5f);
    auto* screen = engine::Component::FindObjectOfType<level::UIManager>();
    auto* erasure = screen ? dynamic_cast<modes::ErasureManager*>(screen->presenter.get()) : nullptr;
    if (!erasure || !erasure->maskTexture) {
        state.SkipWithError("no scratch-off picture");
        return;
    }
    const engine::Rect r = engine::RectTransformUtility::ScreenRect(erasure->gameObject());
    const float below = erasure->penOffest.y * engine::Camera::main().PixelsPerUnit();
    constexpr int frames = 60;
    constexpr int rows = 8;
    using Clock = std::chrono::steady_clock;
    double scratchSeconds = 0, idleSeconds = 0;
    int row = 0;
    for (auto _ : state) {
        if (row == rows) {
            state.PauseTiming();
            erasure->maskTexture->Fill({0, 0, 0, 0});
            erasure->maskTexture->Apply();
            driver.Frames(1);
            row = 0;
            state.ResumeTiming();
        }
        const float y = r.y + r.height * (0.08f + 0.84f * static_cast<float>(row++) / (rows - 1)) - below;
        const uint64_t version = erasure->maskTexture->version();
        auto t0 = Clock::now();
        Pointer(InputEvent::Type::PointerDown, {r.x + r.width * 0.05f, y});
        for (int i = 1; i <= frames; ++i) {
            Pointer(InputEvent::Type::PointerMove, {r.x + r.width * (0.05f + 0.9f * i / frames), y});
            Application::Step();
        }
        Pointer(InputEvent::Type::PointerUp, {r.x + r.width * 0.95f, y});
        auto t1 = Clock::now();
        // The shavings settle before the idle frames are timed.
        state.PauseTiming();
        for (int i = 0; i < 40; ++i) Application::Step();
        state.ResumeTiming();
        // Each idle frame is drawn in full, as the scratch frames are: a parameter
        // no shader reads changes, so the screen is redrawn looking the same.
        auto t2 = Clock::now();
        for (int i = 0; i < frames; ++i) {
            erasure->maskMaterial->SetFloat("_Redraw", static_cast<float>(i));
            Application::Step();
        }
        auto t3 = Clock::now();
        if (erasure->maskTexture->version() - version < frames / 2) {
            state.SkipWithError("the stroke did not scratch");
            return;
        }
        scratchSeconds += std::chrono::duration<double>(t1 - t0).count();
        idleSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations()) * frames;
    state.counters["scratch_frame_ms"] = scratchSeconds / n * 1e3;
    state.counters["idle_frame_ms"] = idleSeconds / n * 1e3;
    state.counters["extra_ms"] = (scratchSeconds - idleSeconds) / n * 1e3;
}

}  // namespace

BENCHMARK(BM_ScratchFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(24);
