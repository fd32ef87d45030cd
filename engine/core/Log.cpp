/*
 * Sends each message first to stderr or the browser's console, then to the log file if one is
 * open, then to the registered sinks. Message, Warning and Error all go through Write, which works
 * on the one shared LogState. LogCapture is itself a sink, storing entries while it lives so they
 * can be searched and counted.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/core/RotatingFile.h"

namespace engine {

namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool toStderr = true;
    RotatingFile file;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* Log::LevelName(Level level) {
    switch (level) {
        case Level::Plain: return "log";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "log";
}

void Log::Message(std::string_view text) { Write(Level::Plain, text); }
void Log::Warning(std::string_view text) { Write(Level::Warning, text); }
void Log::Error(std::string_view text) { Write(Level::Error, text); }

void Log::Write(Level level, std::string_view text) {
    LogState& s = State();
    // The copy gives the C print calls below a terminated string, which a string_view does not
    // promise.
    Entry entry{level, std::string(text)};
#ifdef __EMSCRIPTEN__
    // In a page each line goes to the browser's console at its own level.
    if (s.toStderr) {
        int flags = EM_LOG_CONSOLE | (level == Level::Error ? EM_LOG_ERROR : level == Level::Warning ? EM_LOG_WARN : 0);
        emscripten_log(flags, "[%s] %s", LevelName(level), entry.text.c_str());
    }
#else
    if (s.toStderr) std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.text.c_str());
#endif
    if (s.file.IsOpen()) s.file.Append("[" + std::string(LevelName(level)) + "] " + entry.text + "\n");
    // A sink may remove itself while it runs, so walk a snapshot of the ids.
    std::vector<int> ids;
    ids.reserve(s.sinks.size());
    for (auto& [id, sink] : s.sinks) ids.push_back(id);
    for (int id : ids) {
        // Looked up again because an earlier sink may have removed this one. A sink added during
        // the loop is not in ids, so the next message is its first.
        auto it = s.sinks.find(id);
        if (it != s.sinks.end()) it->second(entry);
    }
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    // Ids count up from 1 and are not handed out again after a removal, so the map's order is also
    // the order in which sinks were added.
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

bool Log::OpenFile(const std::string& path, std::size_t maxBytes) {
    std::string error;
    if (State().file.Open(path, maxBytes, &error)) return true;
    // Printed directly rather than through Warning, so sinks do not receive it; with stderr off,
    // the false result is the only sign of the failure.
    if (State().toStderr) std::fprintf(stderr, "[warning] No log file: %s\n", error.c_str());
    return false;
}

void Log::CloseFile() { State().file.Close(); }

void Log::SetStderr(bool on) { State().toStderr = on; }

LogCapture::LogCapture() {
    sinkId = Log::AddSink([this](const Log::Entry& e) { entries.push_back(e); });
}

// The sink's lambda holds this object's address, so it has to be gone before entries is destroyed.
LogCapture::~LogCapture() { Log::RemoveSink(sinkId); }

bool LogCapture::Contains(std::string_view text) const {
    // The match is case-sensitive, and an empty text matches as soon as there is one entry.
    for (auto& e : entries)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(Log::Level level, std::string_view text) const {
    for (auto& e : entries)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(Log::Level level) const {
    int n = 0;
    for (auto& e : entries)
        if (e.level == level) ++n;
    return n;
}

}  // namespace engine
