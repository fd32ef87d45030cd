#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace engine {

// Writes files the way AtomicFile does (old or new content on disk, never a torn
// mix), but on a thread of its own, so a frame never waits for the disk to flush.
// Writes land one at a time in the order they were asked for. A write to a path
// whose earlier write is still waiting its turn replaces that one's content:
// only the latest content of a file matters, and a burst of changes costs one
// write. In a browser, where there is no such thread, the write happens at once.
class FileWriter {
public:
    // One write. Done() turns true once the file has landed or failed; from then
    // on Error() is "" or the reason, naming the file.
    class Job {
    public:
        bool Done() const { return done.load(std::memory_order_acquire); }
        bool Ok() const { return Done() && error.empty(); }
        const std::string& Error() const { return error; }

        // The writer's side: path and data are set when queued, the rest once written.
        std::string path;
        std::string data;
        std::string error;
        bool started = false;
        std::atomic<bool> done{false};
    };

    // Queues data for path; the job (shared with a waiting write it replaced) tells when it landed.
    static std::shared_ptr<Job> Write(const std::string& path, std::string data);
    // Blocks until every queued write whose path starts with folder ("" for
    // all) has landed: before the program ends, before a folder with files on
    // their way is removed. It ends a hold first.
    static void Wait(const std::string& folder = "");

    // Keeps the writes queued from now on waiting until Release (or a Wait):
    // a start holds what it writes until its first frame is on the screen, so
    // the disk's flushes cost that frame nothing, and a file written several
    // times meanwhile is written once, with its latest content. The program's
    // end lands them all the same. A browser writes at once, held or not.
    static void Hold();
    static void Release();
};

}  // namespace engine
