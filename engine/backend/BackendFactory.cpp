#include "engine/backend/BackendFactory.h"

#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/WindowBackend.h"

namespace engine {

std::unique_ptr<Backend> CreateWindowBackend(int width, int height, bool fullscreen, std::string* error) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.fullscreen = fullscreen;
    return WindowBackend::Open(options, error);
}

std::unique_ptr<Backend> CreateHeadlessBackend(int width, int height) {
    auto backend = std::make_unique<HeadlessBackend>(width, height);
    if (!backend->IsReady()) return nullptr;
    return backend;
}

}  // namespace engine
