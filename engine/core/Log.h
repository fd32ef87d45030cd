#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's log: plain messages, warnings and errors with fixed texts.
// Every message goes to each sink; stderr is on by default, the log file in the
// data folder is added at start-up, and tests capture messages to read them back.
class Log {
public:
    enum class Level { Plain, Warning, Error };

    struct Entry {
        Level level;
        std::string text;
    };

    using Sink = std::function<void(const Entry&)>;

    static void Message(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(Level level, std::string_view text);

    // Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Sends a copy of every message to the file at path (appending). When the
    // file reaches maxBytes it becomes "<path>.1" (replacing the one before) and a
    // new file starts, so a long-lived game's log stays bounded. A link in the
    // file's place is refused (RotatingFile).
    static bool OpenFile(const std::string& path, std::size_t maxBytes = 1u << 20);
    static void CloseFile();
    // Turns the stderr sink on or off (quiet runs, benchmarks).
    static void SetStderr(bool on);

    static const char* LevelName(Level level);
};

// Collects every message while it lives; tests read what the game logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Log::Entry>& Entries() const { return entries; }
    // True when some message of the level contains text.
    bool Contains(std::string_view text) const;
    bool Contains(Log::Level level, std::string_view text) const;
    int Count(Log::Level level) const;
    void Clear() { entries.clear(); }

private:
    std::vector<Log::Entry> entries;
    int sinkId;
};

}  // namespace engine
