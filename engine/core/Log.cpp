#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::string filePath;
    std::size_t fileBytes = 0;
    std::size_t fileLimit = 0;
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
    if (s.file) {
        int n = std::fprintf(s.file, "[%s] %s\n", LevelName(level), entry.text.c_str());
        std::fflush(s.file);
        if (n > 0) s.fileBytes += static_cast<std::size_t>(n);
        if (s.fileBytes >= s.fileLimit) RotateFile();
    }
    // A sink may remove itself while it runs, so walk a snapshot of the ids.
    std::vector<int> ids;
    ids.reserve(s.sinks.size());
    for (auto& [id, sink] : s.sinks) ids.push_back(id);
    for (int id : ids) {
        auto it = s.sinks.find(id);
        if (it != s.sinks.end()) it->second(entry);
    }
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

bool Log::OpenFile(const std::string& path, std::size_t maxBytes) {
    CloseFile();
    LogState& s = State();
    s.filePath = path;
    s.fileLimit = std::max<std::size_t>(maxBytes, 1);
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    s.fileBytes = ec ? 0 : static_cast<std::size_t>(size);
    if (s.fileBytes >= s.fileLimit) return RotateFile();
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

bool Log::RotateFile() {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    // One older file is kept: the log never holds more than twice its limit.
    std::error_code ec;
    std::filesystem::rename(s.filePath, s.filePath + ".1", ec);
    s.file = std::fopen(s.filePath.c_str(), ec ? "w" : "a");
    s.fileBytes = 0;
    return s.file != nullptr;
}

void Log::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

void Log::SetStderr(bool on) { State().toStderr = on; }

LogCapture::LogCapture() {
    sinkId = Log::AddSink([this](const Log::Entry& e) { entries.push_back(e); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId); }

bool LogCapture::Contains(std::string_view text) const {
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
