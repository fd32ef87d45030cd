#pragma once

#include <memory>

#include "engine/backend/ScreenBuffer.h"
#include "engine/backend/SdlBackend.h"

struct SDL_Surface;

namespace engine {

// The device screen as an offscreen software surface: the same scene renderer as
// the window, no window, no input of its own (tests and scripts queue input into
// the frame loop) and frames as fast as asked. Works with no display at all.
class HeadlessBackend : public SdlBackend {
public:
    HeadlessBackend(int width, int height);
    ~HeadlessBackend() override;

    // False when the surface or its renderer could not be made.
    bool IsReady() const { return renderer != nullptr; }

    void PollEvents(std::vector<InputEvent>& out) override;
    bool Render() override;
    void Present() override;
    bool IsRealTime() const override { return false; }

protected:
    // The surface still holds the last frame.
    bool BeginCapture() override {
        ReadyToDraw();
        return true;
    }
    void ReadyToDraw() const override {
        if (pixels) pixels->Settle();
    }
    void Resize(int width, int height) override;

private:
    void Create();

    std::unique_ptr<ScreenBuffer> pixels;
    SDL_Surface* surface = nullptr;
};

}  // namespace engine
