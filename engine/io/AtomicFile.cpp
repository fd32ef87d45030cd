#include "engine/io/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/Paths.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

namespace {

bool Fail(std::string* error, const std::string& path, const char* step) {
    if (error) *error = path + ": " + step + ": " + std::strerror(errno);
    return false;
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A file that cannot be made or removed because its folder takes no writes is
// reported as that, not as the step that found it out.
bool FailInFolder(std::string* error, const std::string& path, const char* step) {
    const int cause = errno;
    const std::string folder = FolderOf(path);
    if ((cause == EACCES || cause == EPERM || cause == EROFS) && ::access(folder.c_str(), W_OK) != 0) {
        const std::string& data = Paths::persistentDataPath();
        const bool isData = !data.empty() && (folder == data || Paths::IsInside(folder, data));
        if (error) *error = path + ": " + (isData ? "the data folder is read-only" : "the folder " + folder + " is read-only");
        return false;
    }
    errno = cause;
    return Fail(error, path, step);
}

}  // namespace

std::string AtomicFile::TempPathFor(const std::string& path) { return path + ".tmp"; }

void AtomicFile::RemoveStaleTemp(const std::string& path) { ::unlink(TempPathFor(path).c_str()); }

bool AtomicFile::WriteTemp(const std::string& path, std::string_view data, std::string* error) {
    std::string temp = TempPathFor(path);
    // Whatever has the temporary name (a file left by a crash, or a link placed
    // there) goes, and the new file is created afresh without following a link:
    // the bytes can only land in a file of our own. A link that reappears in
    // between makes the creation fail rather than be followed.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return FailInFolder(error, temp, "cannot remove the old temporary file");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return FailInFolder(error, temp, "cannot create");
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(error, temp, "cannot write");
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        Fail(error, temp, "cannot flush");
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        Fail(error, temp, "cannot close");
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool AtomicFile::Commit(const std::string& path, std::string* error) {
    std::string temp = TempPathFor(path);
    if (::rename(temp.c_str(), path.c_str()) != 0) return Fail(error, path, "cannot replace");
    std::string folder = FolderOf(path);
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Fail(error, folder, "cannot open folder");
    bool ok = ::fsync(dir) == 0;
    if (!ok) Fail(error, folder, "cannot flush folder");
    ::close(dir);
#ifdef __EMSCRIPTEN__
    // In a browser the files live in memory until the page stores this one in
    // IndexedDB, in one transaction: the store keeps the old file or the new one.
    if (ok) EM_ASM({ if (Module.pqPersist) Module.pqPersist(UTF8ToString($0)); }, path.c_str());
#endif
    return ok;
}

bool AtomicFile::Write(const std::string& path, std::string_view data, std::string* error) {
    return WriteTemp(path, data, error) && Commit(path, error);
}

bool AtomicFile::Read(const std::string& path, std::string& out, std::string* error, std::size_t maxBytes) {
    // Not blocking: a pipe put in a file's place must not stall the game on open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(error, path, "cannot open");
    auto broken = [&] {
        Fail(error, path, "cannot read");
        ::close(fd);
        return false;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) return broken();
    auto refuse = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        ::close(fd);
        return false;
    };
    if (!S_ISREG(info.st_mode)) return refuse(S_ISDIR(info.st_mode) ? "is a folder, not a file" : "not a plain file");
    const std::string limit = "larger than the limit of " + std::to_string(maxBytes) + " bytes for this file";
    if (static_cast<uint64_t>(info.st_size) > maxBytes)
        return refuse(std::to_string(info.st_size) + " bytes, " + limit);
    // The size can change while the file is read: reading stops one byte past the limit.
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            // Full at the size the file had: one byte more says whether it grew,
            // so a file read whole costs no bigger buffer (cleared and copied).
            char more = 0;
            ssize_t n = ::read(fd, &more, 1);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                return broken();
            }
            if (bytes.size() > maxBytes) return refuse(limit);
            bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
            bytes[have++] = more;
            continue;
        }
        ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return broken();
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (have > maxBytes) {
        if (error) *error = path + ": " + limit;
        return false;
    }
    bytes.resize(have);
    out = std::move(bytes);
    return true;
}

namespace {

// A copy SetAside made: the time in its name and the number after it (1 for none).
struct SetAsideCopy {
    std::string stamp;
    long number;
    std::filesystem::path at;
};

// The copies of path that SetAside made, oldest first.
std::vector<SetAsideCopy> SetAsideCopies(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".corrupt-";
    std::vector<SetAsideCopy> copies;
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::string rest = name.substr(prefix.size());
        long number = 1;
        if (auto dash = rest.find('-'); dash != std::string::npos) {
            number = std::strtol(rest.c_str() + dash + 1, nullptr, 10);
            rest.resize(dash);
        }
        copies.push_back({rest, number, it->path()});
    }
    std::sort(copies.begin(), copies.end(), [](const SetAsideCopy& a, const SetAsideCopy& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
    });
    return copies;
}

}  // namespace

std::string AtomicFile::SetAside(const std::string& path, std::string* error) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    // Two bad files within a second keep both copies, numbered after the newest of that second.
    long number = 0;
    for (const SetAsideCopy& copy : SetAsideCopies(path))
        if (copy.stamp == stamp) number = std::max(number, copy.number);
    std::string aside = path + ".corrupt-" + stamp;
    std::error_code ec;
    if (number > 0) aside += "-" + std::to_string(number + 1);
    for (long n = number + 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
        aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        if (error) *error = ec.message();
        return "";
    }
    PruneSetAside(path);
    return aside;
}

void AtomicFile::PruneSetAside(const std::string& path) {
    const std::vector<SetAsideCopy> copies = SetAsideCopies(path);
    std::error_code ec;
    // A link among them goes as a link; nothing it points at is touched.
    for (std::size_t i = 0; i + keptSetAside < copies.size(); ++i) std::filesystem::remove(copies[i].at, ec);
}

}  // namespace engine
