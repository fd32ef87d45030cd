#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/io/FileWriter.h"

namespace testing_support {

// Removes a folder a test made, after the background writer has landed every
// file on its way into it: removing it under a write in flight fails with
// "Directory not empty", or the write lands in a folder made again after it.
inline void RemoveFolder(const std::filesystem::path& folder) {
    engine::FileWriter::Wait(folder.string());
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace testing_support
