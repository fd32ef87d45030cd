#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ServiceSlot.h"

namespace engine {

class DesktopLinkOpener;

// Opens a web page in the player's browser. Only http and https links are
// opened, and never through a shell, so a link from a build or a server cannot
// run commands. The game asks LinkOpener::OpenURL; a test swaps in a recorder.
class LinkOpener : public ServiceSlot<LinkOpener, DesktopLinkOpener> {
public:
    virtual ~LinkOpener() = default;

    // Hands the link to the platform; false when it could not be started.
    virtual bool Open(const std::string& url) = 0;

    // True for an http:// or https:// link without spaces or control characters.
    static bool IsSafeLink(const std::string& url);
    // Opens the link with the current opener, or logs why it is refused.
    static bool OpenURL(const std::string& url);
    // Told of a link the platform could not open (on the main thread, at the
    // tap's frame or, when the browser failed later, a following one), so the
    // game can say so; set by the app.
    static inline std::function<void(const std::string& url)> onFailed;
    // Hands on to onFailed the links whose opening failed after it started.
    static void ReportLateFailures();
    // From any thread: the started opening of url failed.
    static void Failed(const std::string& url);
};

// The desktop opener: xdg-open started with posix_spawnp, the link as its one
// argument; true once it has started.
class DesktopLinkOpener : public LinkOpener {
public:
    bool Open(const std::string& url) override;
};

// Keeps every link it is asked to open, for tests.
class RecordingLinkOpener : public LinkOpener {
public:
    std::vector<std::string> opened;

    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// Headless runs open no browser: each link goes on a line of a file in the data
// folder instead, where a scripted run's caller reads what a player would have seen.
class LinkFileRecorder : public LinkOpener {
public:
    explicit LinkFileRecorder(std::string file) : path(std::move(file)) {}
    bool Open(const std::string& url) override;

private:
    std::string path;
};

}  // namespace engine
