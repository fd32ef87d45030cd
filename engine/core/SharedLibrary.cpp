// The browser build links every library in; nothing there opens one at run time.
#ifndef __EMSCRIPTEN__
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(std::string soname, void (*prepare)(SharedLibrary&))
    : soname(std::move(soname)), prepare(prepare) {}

// The library stays mapped until the process ends: code of it may still run in
// threads it started (the sound card's), and unmapping it saves nothing.
SharedLibrary::~SharedLibrary() {
    std::lock_guard lock(mutex);
    if (opener.joinable()) opener.join();
}

void SharedLibrary::OpenNow() {
    std::call_once(opened, [this] {
        void* h = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* why = dlerror();
            std::lock_guard lock(mutex);
            problem = "Library " + soname + " not found: " + (why ? why : "unknown reason");
        } else {
            handle = h;
            if (prepare) prepare(*this);
        }
        settled.store(true, std::memory_order_release);
    });
}

void SharedLibrary::OpenInBackground() {
    std::lock_guard lock(mutex);
    if (opener.joinable() || handle) return;
    opener = std::thread([this] { OpenNow(); });
}

bool SharedLibrary::Open() {
    // Waits while the opening thread is inside, or opens here if it has not begun.
    OpenNow();
    return handle != nullptr;
}

void* SharedLibrary::Find(const char* name) {
    // From prepare, on the opening thread, the handle is already there.
    if (!handle && !Open()) return nullptr;
    void* found = dlsym(handle, name);
    if (!found) {
        std::lock_guard lock(mutex);
        if (problem.empty()) problem = "Library " + soname + " has no " + name;
    }
    return found;
}

std::string SharedLibrary::Problem() {
    std::lock_guard lock(mutex);
    return problem;
}

}  // namespace engine
#endif
