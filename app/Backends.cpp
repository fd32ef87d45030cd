#include "app/Backends.h"

#include <cstdlib>

#include "engine/core/Backend.h"

namespace app {

std::unique_ptr<engine::Backend> CreateBackend(const Options& options, std::string& error) {
    if (options.headless) return nullptr;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "No display: run with --headless (e.g. picture-quiz --headless --script FILE)";
        return nullptr;
    }
    error = "window backend not built yet";
    return nullptr;
}

}  // namespace app
