/*
 * Keeps the preferences as one JSON object in memory, loaded by the first access through Values. A
 * setter compares with the held value first and goes through Change only when it differs; Change
 * edits the object and Store hands the whole text to the file writer. The job of the last write is
 * held so that its failure can be logged later, by the next Store or Flush. The cache and that job
 * are shared static state with no lock here.
 */
#include "engine/io/Prefs.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileWriter.h"
#include "engine/io/Paths.h"

namespace engine {

namespace {

std::optional<Json>& Cache() {
    static std::optional<Json> cache;
    return cache;
}

// The last write handed to the file writer, to report its failure once it is known.
std::shared_ptr<FileWriter::Job>& LastWrite() {
    static std::shared_ptr<FileWriter::Job> job;
    return job;
}

// Leaves a job that is still running in place for a later call, and drops a finished one so its
// failure is logged once.
void ReportFinishedWrite() {
    auto& job = LastWrite();
    if (!job || !job->Done()) return;
    if (!job->Ok()) Log::Error("Preferences not saved: " + job->Error());
    job.reset();
}

}  // namespace

std::string Prefs::FilePath() { return Paths::Join(Paths::persistentDataPath(), "prefs.json"); }

void Prefs::Reset() {
    // The pending write must land before the cache goes, or the next access could load the file's
    // older content.
    Flush();
    Cache().reset();
}

void Prefs::Flush() {
    FileWriter::Wait();
    ReportFinishedWrite();
}

Json& Prefs::Values() {
    auto& cache = Cache();
    if (cache) return *cache;
    // The empty store is in place before the file is touched, so each early return below has a
    // valid object to give.
    cache = Json::object();
    std::string text;
    std::string path = FilePath();
    AtomicFile::RemoveStaleTemp(path);
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and goes on to the read, where its failure is reported.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return *cache;
    std::string readError;
    std::optional<Json> parsed;
    JsonError error;
    if (AtomicFile::Read(path, text, &readError, FileLimits::prefs)) parsed = ParseJson(text, &error);
    if (parsed && parsed->is_object()) {
        cache = std::move(*parsed);
        // Reached only by an object; valid JSON of another kind, such as an array, is set aside
        // like a broken file because keys could not be looked up in it.
        return *cache;
    }
    // Keep the unreadable file for inspection rather than overwrite it silently.
    const std::string why = !readError.empty() ? readError
                            : parsed          ? path + ": not a JSON object"
                                              : error.Describe(path);
    std::string moveError;
    const std::string aside = AtomicFile::SetAside(path, &moveError);
    if (aside.empty()) {
        Log::Error(why + "; it cannot be moved aside (" + moveError + ")");
    } else {
        Log::Error(why + std::string(movedAside) + aside);
    }
    return *cache;
}

bool Prefs::Store() {
    // Comes before LastWrite is replaced below, or the failure of an earlier finished write would
    // be lost.
    ReportFinishedWrite();
    std::string path = FilePath();
    std::string text = DumpPretty(Values());
    if (text.size() > FileLimits::prefs) {
        Log::Error("Preferences not saved: " + path + ": " + std::to_string(text.size()) +
                   " bytes, larger than the limit of " + std::to_string(FileLimits::prefs) +
                   " bytes for this file; the file keeps its last content");
        return false;
    }
    if (!Paths::EnsureFolder(Paths::persistentDataPath())) {
        Log::Error("Preferences not saved: " + path + ": cannot create the data folder");
        // True although nothing was written: the change stays in memory for this run, since Change
        // rolls back only on false.
        return true;
    }
    // The whole store as it is now; a write still waiting for its turn takes this content instead.
    LastWrite() = FileWriter::Write(path, std::move(text));
    return true;
}

void Prefs::Change(const std::string& key, Json value) {
    Json& v = Values();
    auto it = v.find(key);
    std::optional<Json> old;
    // Taken out before the assignment overwrites it. A key that was absent leaves old empty, which
    // tells the rollback to erase the key instead of restoring a value.
    if (it != v.end()) old = std::move(*it);
    v[key] = std::move(value);
    if (Store()) return;
    if (old) {
        v[key] = std::move(*old);
    } else {
        v.erase(key);
    }
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    const Json& v = Values();
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_integer()) return defaultValue;
    // A number the file holds but an int cannot is as good as absent.
    if (it->is_number_unsigned())
        return it->get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max()) ? it->get<int>() : defaultValue;
    int64_t value = it->get<int64_t>();
    bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(value) : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    const Json& v = Values();
    auto it = v.find(key);
    if (it == v.end() || !it->is_number()) return defaultValue;
    double value = it->get<double>();
    // Checked while still a double, because converting a value beyond float's range is undefined.
    // 1e300 is finite here yet gives the default.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(value);
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    const Json& v = Values();
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

void Prefs::SetInt(const std::string& key, int value) {
    Json& v = Values();
    auto it = v.find(key);
    if (it != v.end() && it->is_number_integer() && it->get<int>() == value) return;
    Change(key, value);
}

void Prefs::SetFloat(const std::string& key, float value) {
    Json& v = Values();
    auto it = v.find(key);
    // An integer in the file does not match even when equal: setting 2.0f over a stored 2 rewrites
    // it as a float.
    if (it != v.end() && it->is_number_float() && it->get<float>() == value) return;
    Change(key, value);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Json& v = Values();
    auto it = v.find(key);
    if (it != v.end() && it->is_string() && it->get<std::string>() == value) return;
    Change(key, value);
}

// True for a value of any type, so a getter may still return its default for a key that exists.
bool Prefs::HasKey(const std::string& key) { return Values().contains(key); }

void Prefs::DeleteKey(const std::string& key) {
    // erase returns how many entries went, so deleting an absent key causes no write.
    if (Values().erase(key) > 0) Store();
}

void Prefs::DeleteAll() {
    Values() = Json::object();
    Store();
}

}  // namespace engine
