#pragma once

#include <memory>
#include <string>

#include "engine/core/Backend.h"

namespace engine {

// The one line the program prints when asked for a window on a machine with no display.
inline constexpr const char* noDisplayMessage =
    "No display found: run without a window with: picture-quiz --headless --script FILE";

// The desktop window showing a width x height device screen; null (and the
// reason in error) when no window can be opened. Sounds played with it are heard.
std::unique_ptr<Backend> CreateWindowBackend(int width, int height, bool fullscreen, std::string* error = nullptr);
// The offscreen device screen for tests, scripts and benchmarks; sounds are only recorded.
std::unique_ptr<Backend> CreateHeadlessBackend(int width, int height);

}  // namespace engine
