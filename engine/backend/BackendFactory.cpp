/*
 * Makes the window or the offscreen backend, in both cases after adding AudioDevice::Reset to the
 * application's reset hooks.
 */
#include "engine/backend/BackendFactory.h"

#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/WindowBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"

namespace engine {

namespace {
// The frame loop keeps each hook once, however often a backend is made.
void HookAudioReset() { Application::AddResetHook(&AudioDevice::Reset); }
}  // namespace

std::unique_ptr<Backend> CreateWindowBackend(int width, int height, bool fullscreen, std::string* error) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.fullscreen = fullscreen;
    HookAudioReset();
    return WindowBackend::Open(options, error);
}

std::unique_ptr<Backend> CreateHeadlessBackend(int width, int height) {
    HookAudioReset();
    auto backend = std::make_unique<HeadlessBackend>(width, height);
    // A constructor cannot return a failure, so a backend left without a renderer is dropped here
    // and the caller gets null.
    if (!backend->IsReady()) return nullptr;
    return backend;
}

}  // namespace engine
