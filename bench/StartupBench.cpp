#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "RatioTimer.h"
#include "engine/backend/WindowBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/UiModule.h"

namespace {
using namespace engine;

// Cold starts run on SDL's offscreen video driver, so they need no display and
// measure SDL and the engine rather than an X server.
void UseOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

// The engine from nothing to its first presented frame of an empty scene, and back.
// Returns false when no window could be opened.
bool EngineColdStart(int* windowWidth = nullptr, int* windowHeight = nullptr) {
    WindowOptions options;
    auto backend = WindowBackend::Open(options);
    if (!backend) return false;
    Application::SetBackend(backend.get());
    Application::Step();
    Application::SetBackend(nullptr);
    if (windowWidth) SDL_GetWindowSize(backend->NativeWindow(), windowWidth, windowHeight);
    return true;
}

// A bare SDL program: open a window of the same size, present once, close.
void BareSdlColdStart(int w, int h) {
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

struct Quiet {
    Quiet() {
        Log::SetStderr(false);
        Application::Reset();
        UiModule::Install();
        UseOffscreenVideo();
    }
    ~Quiet() {
        Application::Reset();
        Log::SetStderr(true);
    }
};

// Cold start to the first presented frame: engine against a bare SDL program,
// alternating in one loop; ratio = engine / bare (target <= 1.3).
void BM_ColdStartRatio(benchmark::State& state) {
    Quiet quiet;
    int w = 0, h = 0;
    if (!EngineColdStart(&w, &h)) {
        state.SkipWithError("no window could be opened");
        return;
    }
    MeasureRatio(state, "bare_sdl_ms", [] { EngineColdStart(); }, [&] { BareSdlColdStart(w, h); });
}
BENCHMARK(BM_ColdStartRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
