#pragma once

#include <string>

namespace engine {

class Backend;

// Writes what the backend last rendered to a PNG file (atomically). False, with
// the reason in error, when the capture or the write failed.
bool SaveScreenshot(Backend& backend, const std::string& path, std::string* error = nullptr);

}  // namespace engine
