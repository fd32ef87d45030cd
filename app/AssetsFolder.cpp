#include "app/AssetsFolder.h"

#include <algorithm>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

namespace {

// True when path lies in folder or below it (both as the system resolves them).
bool Within(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    auto [end, rest] = std::mismatch(base.begin(), base.end(), path.begin(), path.end());
    return end == base.end();
}

}  // namespace

std::string DefaultAssetsFolder() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return PQ_ASSETS_DIR;
    fs::path folder = program.parent_path();
    if (Within(folder, PQ_BUILD_DIR)) return PQ_ASSETS_DIR;
    fs::path beside = (folder / PQ_INSTALLED_ASSETS_RELATIVE).lexically_normal();
    if (fs::is_directory(beside, ec)) return beside.string();
    return PQ_INSTALLED_ASSETS;
}

std::string AssetsFolder(const std::string& asked) { return asked.empty() ? DefaultAssetsFolder() : asked; }

}  // namespace app
