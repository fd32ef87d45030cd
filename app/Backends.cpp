/*
 * Makes the surface a run draws to: a headless run gets its offscreen one at once, while a
 * windowed run first asks DisplayProblem, so a machine without a display gets its one-line reason
 * before a window is tried.
 */
#include "app/Backends.h"

#include <cstdlib>

#include "engine/backend/BackendFactory.h"
#include "engine/core/Backend.h"

namespace app {

std::unique_ptr<engine::Backend> CreateBackend(const Options& options, std::string& error) {
    if (options.headless) {
        auto backend = engine::CreateHeadlessBackend(options.screenWidth, options.screenHeight);
        if (!backend) error = "cannot make the offscreen screen";
        return backend;
    }
    error = DisplayProblem(options);
    if (!error.empty()) return nullptr;
    std::string why;
    auto backend = engine::CreateWindowBackend(options.screenWidth, options.screenHeight, options.fullscreen, &why);
    if (!backend) error = std::string(engine::noDisplayMessage) + " (" + why + ")";
    return backend;
}

std::string DisplayProblem(const Options& options) {
    // Either variable will do, and only its presence counts, not whether a display answers there.
    if (options.headless || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return {};
    return engine::noDisplayMessage;
}

}  // namespace app
