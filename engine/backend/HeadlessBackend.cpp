/*
 * Draws the scene with SDL's software renderer into memory the backend owns. Create builds a chain
 * of pixels, a surface around them, a renderer on the surface and the scene, and the destructor
 * and Resize take it down in reverse, since each link uses the one before.
 */
#include "engine/backend/HeadlessBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

HeadlessBackend::HeadlessBackend(int width, int height) : SdlBackend(width, height) { Create(); }

HeadlessBackend::~HeadlessBackend() {
    scene.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (surface) SDL_FreeSurface(surface);
    pixels.reset();
}

void HeadlessBackend::Create() {
    // XRGB8888 is what SDL's generated blitters draw onto fastest; the screen is
    // opaque anyway, and captures read it back as RGBA.
    pixels = std::make_unique<ScreenBuffer>(deviceWidth, deviceHeight);
    // The surface borrows the buffer's memory; without a buffer it stays null and the error below
    // is logged.
    if (pixels->Data())
        surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels->Data(), deviceWidth, deviceHeight, 32, pixels->Pitch(),
                                                     SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        Log::Error("Offscreen screen could not be made");
        return;
    }
    Attach(r);
    scene->DrawOnto(surface);
}

void HeadlessBackend::Resize(int width, int height) {
    scene.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (surface) SDL_FreeSurface(surface);
    // Nulled because Create assigns surface only when the buffer has memory; the freed pointer
    // would otherwise be used again.
    surface = nullptr;
    pixels.reset();
    deviceWidth = width;
    deviceHeight = height;
    Create();
}

void HeadlessBackend::PollEvents(std::vector<InputEvent>&) {}

bool HeadlessBackend::Render() {
    ReadyToDraw();
    return renderer && FollowResolution() && scene->Draw(deviceWidth, deviceHeight);
}

void HeadlessBackend::Present() {
    // SDL queues its drawing calls; the flush carries them out on the surface.
    if (renderer) SDL_RenderFlush(renderer);
}

}  // namespace engine
