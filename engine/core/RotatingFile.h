#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// A file the game only appends to (its log, the event files), kept to a size:
// when it reaches its limit it becomes "<path>.1", replacing the one before, and
// a new file starts, so it never holds more than twice the limit on disk. It is
// opened without following a link: a link put in its place (or in place of the
// older file) is refused, and nothing is written or truncated through it.
class RotatingFile {
public:
    RotatingFile() = default;
    ~RotatingFile() { Close(); }
    RotatingFile(const RotatingFile&) = delete;
    RotatingFile& operator=(const RotatingFile&) = delete;

    // Opens path for appending, moving it aside first when it is already at
    // maxBytes; false (the reason in error) when it cannot be opened.
    bool Open(const std::string& path, std::size_t maxBytes, std::string* error = nullptr);
    // Appends text whole, starting a new file first when text would pass the
    // limit; false (the reason in error) when it cannot be written.
    bool Append(std::string_view text, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return fd >= 0; }

private:
    // Moves the full file to "<path>.1" and opens a new one.
    bool Rotate(std::string* error);
    // Opens path itself (never what a link there points at), creating it when missing.
    bool OpenPlain(std::string* error);

    int fd = -1;
    std::string path;
    std::size_t limit = 0;
    std::size_t size = 0;
};

}  // namespace engine
