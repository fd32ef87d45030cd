#pragma once

#include <chrono>
#include <memory>

#include "engine/backend/SceneRenderer.h"
#include "engine/core/Backend.h"

struct SDL_Renderer;

namespace engine {

// What the window and the headless backends share: an SDL renderer whose target
// is the device screen, the scene renderer drawing into it, frame capture and a
// monotonic clock.
class SdlBackend : public Backend {
public:
    ~SdlBackend() override;

    bool Capture(Texture2D& out) override;
    double RealTime() override;

    // The scene renderer, for its caches and counters (and drawing without a frame).
    SceneRenderer& Renderer() {
        ReadyToDraw();
        return *scene;
    }
    // The SDL renderer drawing the device screen (benchmarks compare against it).
    SDL_Renderer* NativeRenderer() const {
        ReadyToDraw();
        return renderer;
    }
    int DeviceWidth() const { return deviceWidth; }
    int DeviceHeight() const { return deviceHeight; }

protected:
    SdlBackend(int width, int height);
    // Starts drawing with the renderer (after the subclass made it).
    void Attach(SDL_Renderer* renderer);
    // Makes the renderer's target hold the last frame at device size, for reading
    // it back; false when that failed.
    virtual bool BeginCapture() = 0;
    virtual void EndCapture() {}
    // Waits until the screen may be drawn on (a frame, a capture or a caller of
    // the renderers draws only after it).
    virtual void ReadyToDraw() const {}
    // Follows a changed device resolution (Screen::SetResolution).
    virtual void Resize(int width, int height) = 0;
    // Resizes when the resolution changed; false when there is nothing to draw with.
    bool FollowResolution();

    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;
    int deviceWidth;
    int deviceHeight;

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

}  // namespace engine
