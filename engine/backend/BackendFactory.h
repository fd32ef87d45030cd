#pragma once

#include <memory>
#include <string>

#include "engine/core/Backend.h"

namespace engine {

// The one line the program prints when asked for a window on a machine with no display.
inline constexpr const char* noDisplayMessage =
    "No display found; to play without a window run: picture-quiz --headless --script FILE";

// Both register the sound recorder's reset with the frame loop, so each new run
// starts with an empty record.
//
// The desktop window showing a width x height device screen; null (and the
// reason in error) when no window can be opened. Sounds played with it are heard.
std::unique_ptr<Backend> CreateWindowBackend(int width, int height, bool fullscreen, std::string* error = nullptr);
// The offscreen device screen for tests, scripts and benchmarks; sounds are only recorded.
std::unique_ptr<Backend> CreateHeadlessBackend(int width, int height);

}  // namespace engine
