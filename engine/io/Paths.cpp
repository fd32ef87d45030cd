/*
 * Holds the two root folders in function-local strings and builds other paths from them with Join
 * at each call, so a changed root shows in the next path asked for. The rest tests paths and
 * names, or makes folders, reporting failure by return value.
 */
#include "engine/io/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Utf8.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string& DataPathValue() {
    static std::string value = "assets";
    return value;
}

std::string& PersistentValue() {
    static std::string value;
    return value;
}

}  // namespace

const std::string& Paths::dataPath() { return DataPathValue(); }
std::string Paths::streamingAssetsPath() { return Join(dataPath(), "StreamingAssets"); }
std::string Paths::resourcesPath() { return Join(dataPath(), "Resources"); }

const std::string& Paths::persistentDataPath() {
    std::string& value = PersistentValue();
    // Empty means not chosen yet, so the environment is consulted on first use and the answer
    // kept; setting an empty path brings the default back.
    if (value.empty()) value = DefaultPersistentDataPath();
    return value;
}

void Paths::SetDataPath(std::string path) { DataPathValue() = std::move(path); }
void Paths::SetPersistentDataPath(std::string path) { PersistentValue() = std::move(path); }

std::string Paths::DefaultPersistentDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return Join(xdg, "picture-quiz");
    const char* home = std::getenv("HOME");
    return Join(Join(home && *home ? home : ".", ".local/share"), "picture-quiz");
}

bool Paths::EnsureFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so the result is taken
    // from what is there afterwards.
    return fs::is_directory(path, ec);
}

std::string Paths::MakeTempFolder(const std::string& prefix) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "XXXXXX")).string();
    if (ec) return "";
    // mkdtemp writes the unique ending over the six X's, so it needs a writable, null-terminated
    // copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return "";
    return buf.data();
}

bool Paths::IsInside(const std::string& path, const std::string& folder) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    fs::path target = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto b = base.begin();
    auto t = target.begin();
    // Compares whole components, not characters: "/a/b/c" is inside "/a/b", but "/a/bc" is not.
    // The folder itself does not count, as nothing of the target is left.
    for (; b != base.end(); ++b, ++t) {
        if (t == target.end() || *b != *t) return false;
    }
    return t != target.end();
}

bool Paths::IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name[0] == '.' || !IsValidUtf8(name)) return false;
    for (char c : name) {
        // Plain char may be signed, which would make UTF-8 bytes from 0x80 up negative and so look
        // like control characters.
        auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

std::string Paths::Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

std::string Paths::InDataFolder(const std::string& stored) {
    if (stored.empty() || stored.front() == '/') return stored;
    return Join(persistentDataPath(), stored);
}

}  // namespace engine
