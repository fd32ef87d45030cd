/*
 * Appends text to a size-limited file, moving a full one aside and carrying on in an empty one.
 * Open and Rotate both go through OpenPlain, which sets fd and reads the size already on disk;
 * Append then keeps size current. A failed Open or Rotate leaves fd at -1, so Append fails until
 * Open succeeds again.
 */
#include "engine/core/RotatingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

bool Fail(std::string* error, const std::string& path, const char* step) {
    if (error) *error = path + ": " + step + ": " + (errno == ELOOP ? "it is a link" : std::strerror(errno));
    return false;
}

}  // namespace

bool RotatingFile::Open(const std::string& at, std::size_t maxBytes, std::string* error) {
    Close();
    path = at;
    // At least 1, so an empty file never counts as full and Open does not rotate it.
    limit = std::max<std::size_t>(maxBytes, 1);
    if (!OpenPlain(error)) return false;
    return size >= limit ? Rotate(error) : true;
}

bool RotatingFile::OpenPlain(std::string* error) {
    // Not blocking: a pipe put in the file's place must not stall the game on open.
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, path, "cannot open");
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Close();
        if (error) *error = path + ": not a plain file";
        return false;
    }
    size = static_cast<std::size_t>(info.st_size);
    return true;
}

bool RotatingFile::Rotate(std::string* error) {
    Close();
    // The older file's name is freed first, so a link there is replaced, never written through.
    const std::string older = path + ".1";
    ::unlink(older.c_str());
    // When the rename fails the full file is deleted instead; one already gone (ENOENT) is fine,
    // as OpenPlain creates it.
    if (::rename(path.c_str(), older.c_str()) != 0 && ::unlink(path.c_str()) != 0 && errno != ENOENT)
        return Fail(error, path, "cannot start a new file");
    return OpenPlain(error);
}

bool RotatingFile::Append(std::string_view text, std::string* error) {
    if (fd < 0) {
        if (error) *error = path + ": not open";
        return false;
    }
    // With a limit of 100 and 90 bytes held, 20 more rotate first and 10 more still fit. Text
    // longer than the limit goes whole into an empty file.
    if (size > 0 && size + text.size() > limit && !Rotate(error)) return false;
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(error, path, "cannot write");
        }
        // A write may take only part of the text, so the rest goes round again.
        p += n;
        left -= static_cast<std::size_t>(n);
        size += static_cast<std::size_t>(n);
    }
    return true;
}

void RotatingFile::Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace engine
