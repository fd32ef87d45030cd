#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// A system library reached at run time instead of by the loader at exec. The
// libraries only some moments need (sound, the network, desktop notices) pull in
// dozens of others; opened this way they cost the start-up nothing. The open may
// start on a thread of its own while the first frame is made; the first use
// waits for it. A missing library or function is a Problem() for the caller to
// report (from its own thread: the log is the main thread's), never a game that
// does not start.
class SharedLibrary {
public:
    // soname is the versioned file name the system's loader knows ("libcurl.so.4").
    // prepare runs once, on the opening thread, after a successful open; it may
    // Find the library's functions.
    explicit SharedLibrary(std::string soname, void (*prepare)(SharedLibrary&) = nullptr);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Starts opening on a thread; does nothing once started.
    void OpenInBackground();
    // Opens (or waits for the background open); false when the library is missing.
    bool Open();
    // True once an open has ended, found or not: Open() then returns at once.
    bool Settled() const { return settled.load(std::memory_order_acquire); }
    // The named function, or nullptr when it or the library is missing; opens the
    // library first if needed.
    void* Find(const char* name);
    // Binds a function pointer of the library's own type.
    template <class F>
    bool Bind(F& function, const char* name) {
        function = reinterpret_cast<F>(Find(name));
        return function != nullptr;
    }
    // The first thing that went wrong, empty while all is well.
    std::string Problem();

private:
    void OpenNow();

    std::string soname;
    void (*prepare)(SharedLibrary&);
    std::once_flag opened;
    std::mutex mutex;
    std::thread opener;
    std::atomic<void*> handle{nullptr};
    std::atomic<bool> settled{false};
    std::string problem;
};

}  // namespace engine
