/*
 * Picks the assets folder: an explicit request wins, otherwise the running program's own path
 * decides between the source tree's sample build and an installed copy.
 */
#include "app/AssetsFolder.h"

#include <filesystem>

#include "engine/io/Paths.h"

namespace app {

namespace fs = std::filesystem;

std::string DefaultAssetsFolder() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    // A link that cannot be read counts as running from the build folder.
    if (ec || engine::Paths::IsInside(program.string(), PQ_BUILD_DIR)) return PQ_ASSETS_DIR;
    fs::path beside = (program.parent_path() / PQ_INSTALLED_ASSETS_RELATIVE).lexically_normal();
    if (fs::is_directory(beside, ec)) return beside.string();
    return PQ_INSTALLED_ASSETS;
}

std::string AssetsFolder(const std::string& asked) { return asked.empty() ? DefaultAssetsFolder() : asked; }

}  // namespace app
