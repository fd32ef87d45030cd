#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The most bytes a file of each kind may hold to be read into memory. A larger
// file (or one that never ends, like a link to a device) is refused with an
// error naming it, and nothing of it is kept.
namespace FileLimits {
inline constexpr std::size_t save = 16u << 20;
inline constexpr std::size_t prefs = 1u << 20;
inline constexpr std::size_t settings = 1u << 20;
inline constexpr std::size_t content = 32u << 20;
// A 4096 x 4096 picture stored without compression is 64 MiB.
inline constexpr std::size_t picture = 68u << 20;
inline constexpr std::size_t script = 1u << 20;
inline constexpr std::size_t reminder = 64u << 10;
// The largest fonts in use (whole CJK families) stay under 30 MiB.
inline constexpr std::size_t font = 40u << 20;
// Any other file the game reads whole.
inline constexpr std::size_t any = 68u << 20;
}  // namespace FileLimits

// Writes the files the game owns so that a crash at any moment leaves either the
// old or the new content on disk, never a torn mix: the bytes go to a temporary
// file beside the target, are flushed to the disk, the temporary file is renamed
// over the target, and the folder itself is flushed so the rename survives.
// The temporary file is always created new, never through a link.
class AtomicFile {
public:
    // Replaces path with data. On failure returns false, fills error (naming the
    // file and the step that failed) and leaves the old file untouched.
    static bool Write(const std::string& path, std::string_view data, std::string* error = nullptr);

    // First half of Write: the data lands, flushed, in TempPathFor(path).
    static bool WriteTemp(const std::string& path, std::string_view data, std::string* error = nullptr);
    // Second half of Write: renames the temporary file over path and flushes the folder.
    static bool Commit(const std::string& path, std::string* error = nullptr);

    // Where the data waits before the rename.
    static std::string TempPathFor(const std::string& path);
    // Removes a temporary file a crash left beside path (a link itself, never
    // what it points at); called when a store opens its file.
    static void RemoveStaleTemp(const std::string& path);

    // Moves an unreadable file out of the way as "<path>.corrupt-<UTC time>" (with
    // a number after it when that name is taken) so nothing is lost, keeping the
    // newest keptSetAside such copies of path. Returns the new name, or "" with
    // the reason in error when it cannot be moved.
    static std::string SetAside(const std::string& path, std::string* error = nullptr);
    // Removes all but the newest keptSetAside copies SetAside made of path.
    static void PruneSetAside(const std::string& path);
    static constexpr std::size_t keptSetAside = 5;

    // Reads a whole file of at most maxBytes; false (out untouched) with the
    // reason naming the file when it cannot be opened or read, is not a plain
    // file, or holds more than maxBytes.
    static bool Read(const std::string& path, std::string& out, std::string* error = nullptr,
                     std::size_t maxBytes = FileLimits::any);
};

}  // namespace engine
