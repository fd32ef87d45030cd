#pragma once

#include <string>
#include <string_view>

#include "engine/io/Json.h"

namespace engine {

// The key-value preference store: small flags and counters that outlive a run.
// It lives in one JSON file in the data folder ("prefs.json"), loaded on first
// use and rewritten atomically whenever a value changes, so the file always holds
// a whole store. The rewrite runs on the file writer's thread, off the frame;
// many changes in a row cost one or two rewrites, the latest content winning.
// The store never writes a file it would refuse to read back: a change that
// would make the file larger than its limit is refused (logged), and the value
// and the file stay as they were.
class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // The file behind the store; the next access reloads it.
    static std::string FilePath();
    // Waits until the file holds every change made so far.
    static void Flush();
    // Lands every change, then forgets what is in memory (after the data folder
    // changes, at the end of a run, between test runs).
    static void Reset();

    // The words of the error logged when the file cannot be read: it is moved
    // aside and the store begins empty.
    static constexpr std::string_view movedAside = "; moved to ";

private:
    static Json& Values();
    // Writes the store as it is now; false (logged, nothing written) when the
    // file would pass its limit.
    static bool Store();
    // Sets key to value and writes the store, or puts the old value back when the write is refused.
    static void Change(const std::string& key, Json value);
};

}  // namespace engine
