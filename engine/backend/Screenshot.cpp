/*
 * Turns a backend's captured frame into PNG bytes and hands them to the atomic writer, stopping
 * before any file is touched when the capture fails.
 */
#include "engine/backend/Screenshot.h"

#include <string_view>

#include "engine/core/Backend.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"

namespace engine {

bool SaveScreenshot(Backend& backend, const std::string& path, std::string* error) {
    Texture2D frame;
    if (!backend.Capture(frame)) {
        if (error) *error = "Screen capture failed";
        return false;
    }
    std::vector<uint8_t> png = frame.EncodeToPNG();
    // The explicit length matters: PNG data contains zero bytes.
    return AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
}

}  // namespace engine
