#include "engine/platform/LinkOpener.h"

#include <fstream>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#endif

#include <mutex>
#include <vector>

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace engine {

bool LinkOpener::IsSafeLink(const std::string& url) {
    const bool http = url.rfind("http://", 0) == 0 && url.size() > 7;
    const bool https = url.rfind("https://", 0) == 0 && url.size() > 8;
    if (!http && !https) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

namespace {
std::mutex lateMutex;
std::vector<std::string> late;
}  // namespace

bool LinkOpener::OpenURL(const std::string& url) {
    if (!IsSafeLink(url)) {
        Log::Warning("Link refused: only http and https links are opened");
        return false;
    }
    if (Current().Open(url)) return true;
    if (onFailed) onFailed(url);
    return false;
}

void LinkOpener::Failed(const std::string& url) {
    std::lock_guard<std::mutex> lock(lateMutex);
    late.push_back(url);
}

void LinkOpener::ReportLateFailures() {
    std::vector<std::string> failed;
    {
        std::lock_guard<std::mutex> lock(lateMutex);
        failed.swap(late);
    }
    for (const std::string& url : failed) {
        Log::Warning("The browser could not open " + url);
        if (onFailed) onFailed(url);
    }
}

#ifdef __EMSCRIPTEN__
// In a browser the link opens in a new tab that cannot reach back into the game's page.
bool DesktopLinkOpener::Open(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, url.c_str());
    return true;
}
#else
bool DesktopLinkOpener::Open(const std::string& url) {
    std::string program = "xdg-open";
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Link opener could not start xdg-open");
        return false;
    }
    // Some xdg-open set-ups run the browser in the foreground, so the game does
    // not wait for it; a helper thread reaps it so it leaves no zombie.
    // xdg-open that finds no browser ends with a failure status: the game is told.
    std::thread([pid, url] {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) Failed(url);
    }).detach();
    return true;
}
#endif

bool LinkFileRecorder::Open(const std::string& url) {
    // A safe link has no line breaks, so one line holds one link.
    std::ofstream out(path, std::ios::app);
    out << url << "\n";
    out.flush();
    if (!out) {
        Log::Warning("Link not recorded: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
