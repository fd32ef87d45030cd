#pragma once

#include <string>
#include <string_view>

namespace engine {

// The folders the game reads and writes. Set once at start-up from the command
// line; everything else asks here.
class Paths {
public:
    // The assets folder of the build (settings.json, StreamingAssets, Resources).
    static const std::string& dataPath();
    // Files packaged with the app: content files per language.
    static std::string streamingAssetsPath();
    // Root of the resources loaded by path.
    static std::string resourcesPath();
    // The player's private folder: saves, preferences, masks, screenshots, logs.
    // $XDG_DATA_HOME/picture-quiz (or ~/.local/share/picture-quiz) unless --data-dir.
    static const std::string& persistentDataPath();

    static void SetDataPath(std::string path);
    static void SetPersistentDataPath(std::string path);
    // The default persistent folder from the environment.
    static std::string DefaultPersistentDataPath();
    // Creates the folder and its parents; false when that is impossible.
    static bool EnsureFolder(const std::string& path);
    // A new private folder in the system's temporary folder, named prefix plus a
    // unique ending; "" when it cannot be made.
    static std::string MakeTempFolder(const std::string& prefix);
    // True when path, once resolved, lies inside folder (both must exist or be creatable).
    static bool IsInside(const std::string& path, const std::string& folder);
    static std::string Join(const std::string& a, const std::string& b);
    // A path a save keeps, relative to the data folder (older saves hold it
    // whole), as a path to open: the same file whatever folder the game was
    // started from.
    static std::string InDataFolder(const std::string& stored);
    // A plain file name: one part that stays in its folder (no "/" or "\", not
    // "." or "..", not hidden), at most 255 bytes of UTF-8 without control
    // characters. Names read from files become part of a path only when plain.
    static bool IsPlainName(std::string_view name);
};

}  // namespace engine
