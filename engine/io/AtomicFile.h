#pragma once

#include <string>
#include <string_view>

namespace engine {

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
    // a number after it when that name is taken) so nothing is lost. Returns the
    // new name, or "" with the reason in error when it cannot be moved.
    static std::string SetAside(const std::string& path, std::string* error = nullptr);

    // Reads a whole file; false when it cannot be opened or read.
    static bool Read(const std::string& path, std::string& out, std::string* error = nullptr);
};

}  // namespace engine
