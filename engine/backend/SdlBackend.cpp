/*
 * Ties the scene renderer's lifetime to the SDL renderer and reads the drawn frame back as a
 * texture. Attach supplies both renderers; without them Capture fails, and FollowResolution
 * returns false while there is no scene renderer.
 */
#include "engine/backend/SdlBackend.h"

#include <SDL.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

SdlBackend::SdlBackend(int width, int height) : deviceWidth(width), deviceHeight(height) {}

// Left to member destruction, scene would go only after this body, when the SDL renderer is
// already destroyed.
SdlBackend::~SdlBackend() {
    // The scene renderer frees its SDL textures before the renderer goes.
    scene.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
}

void SdlBackend::Attach(SDL_Renderer* r) {
    renderer = r;
    scene = std::make_unique<SceneRenderer>(renderer);
}

bool SdlBackend::FollowResolution() {
    if (Screen::width != deviceWidth || Screen::height != deviceHeight) Resize(Screen::width, Screen::height);
    return scene != nullptr;
}

bool SdlBackend::Capture(Texture2D& out) {
    if (!renderer || !scene || !BeginCapture()) return false;
    std::vector<Color32> rows(static_cast<size_t>(deviceWidth) * deviceHeight);
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), deviceWidth * 4) == 0;
    // Runs even when the read failed, so every successful BeginCapture is matched.
    EndCapture();
    if (!ok) {
        Log::Error("Screen capture failed");
        return false;
    }
    // SDL reads the top row first; the texture keeps the bottom row first.
    std::vector<Color32> pixels(rows.size());
    // With a height of 3, texture rows 0, 1, 2 come from screen rows 2, 1, 0.
    for (int y = 0; y < deviceHeight; ++y)
        std::copy_n(rows.begin() + static_cast<size_t>(deviceHeight - 1 - y) * deviceWidth, deviceWidth,
                    pixels.begin() + static_cast<size_t>(y) * deviceWidth);
    // A texture already at device size is reused.
    if (out.width() != deviceWidth || out.height() != deviceHeight) out.Reinitialize(deviceWidth, deviceHeight);
    out.SetPixels32(pixels);
    out.Apply();
    return true;
}

double SdlBackend::RealTime() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
