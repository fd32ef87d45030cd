/*
 * Picks the language to play, fetches its JSON text and turns it into the texts, tasks, groups and
 * letters the game reads. InitLanguage settles the name from the preferences and the settings,
 * LoadLocalizedText checks it before it becomes part of a path, ReadText finds the text and
 * ContentFile parses it. isLocalizedTextReady tells whether the last load succeeded. After a
 * failed load localizedText is empty, while the tasks, groups and letters keep their former
 * content.
 */
#include "content/LocalizedContent.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "content/ContentFile.h"
#include "content/Language.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileWriter.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"

namespace content {

namespace {

const char* const languageKey = "language";

// With the error_code overload an unreachable path counts as missing instead of throwing; a folder
// gives false as well.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The local copy's last write, handed to the file writer, to tell its failure once it is known.
std::shared_ptr<engine::FileWriter::Job>& MirrorWrite() {
    // One slot serves the whole program and holds the latest write only.
    static std::shared_ptr<engine::FileWriter::Job> job;
    return job;
}

// Polled at the start of each ReadText and never waits: a job still running stays in the slot for
// a later call. Clearing the slot afterwards keeps a failure from being logged twice.
void ReportMirrorWrite() {
    auto& job = MirrorWrite();
    if (!job || !job->Done()) return;
    if (!job->Ok()) engine::Log::Warning("The local copy of the content was not written: " + job->Error());
    job.reset();
}

}  // namespace

LocalizedContent::LocalizedContent(const DataManagerSettings& settings_) : settings(settings_) {}

// The name is joined as it is, so it has to be a plain file name already: "german" gives
// german.json in the packaged folder.
std::string LocalizedContent::PackagedPath(const std::string& fileName) {
    return engine::Paths::Join(engine::Paths::streamingAssetsPath(), fileName + ".json");
}

std::string LocalizedContent::MirrorPath(const std::string& fileName) {
    return engine::Paths::Join(engine::Paths::persistentDataPath(), fileName + ".json");
}

// Takes no language: the fallback is the English file whichever language was asked for.
std::string LocalizedContent::DevelopmentFallbackPath() {
    return engine::Paths::dataPath() + "/Brindlewood/Resources" + "/" + "english.json";
}

// The variant that logs the names it drops. StartLanguage and AsksForLanguage apply the same test
// silently, so asking them repeatedly does not repeat the warnings.
std::vector<std::string> LocalizedContent::PlainLanguages() const {
    std::vector<std::string> plain;
    for (const auto& name : settings.Languages) {
        if (engine::Paths::IsPlainName(name)) plain.push_back(name);
        else engine::Log::Warning("settings.json: Languages: \"" + name + "\" is not a plain file name, ignored");
    }
    return plain;
}

// English wins wherever it stands in the list: german, english gives "english", while german,
// french gives "german". A list with no plain name also gives "english".
std::string LocalizedContent::StartLanguage() const {
    std::vector<std::string> plain;
    std::copy_if(settings.Languages.begin(), settings.Languages.end(), std::back_inserter(plain),
                 [](const std::string& name) { return engine::Paths::IsPlainName(name); });
    if (plain.empty() || std::find(plain.begin(), plain.end(), "english") != plain.end()) return "english";
    return plain.front();
}

std::string LocalizedContent::ChosenLanguage() const {
    std::string stored = engine::Prefs::GetString(languageKey, "");
    return stored.empty() || !engine::Paths::IsPlainName(stored) ? StartLanguage() : stored;
}

// The same condition under which InitLanguage calls its popup, so a caller can learn the answer
// without starting a load.
bool LocalizedContent::AsksForLanguage() const {
    const bool chosen = engine::Prefs::HasKey(languageKey) &&
                        engine::Paths::IsPlainName(engine::Prefs::GetString(languageKey, ""));
    const auto plain = std::count_if(settings.Languages.begin(), settings.Languages.end(),
                                     [](const std::string& name) { return engine::Paths::IsPlainName(name); });
    return !chosen && plain >= 2;
}

// The load at the end does not wait for the popup. The name is read before the callback runs, so a
// choice stored inside the callback does not change what this call loads.
void LocalizedContent::InitLanguage(const std::function<void()>& showLanguagePopup) {
    const auto languages = PlainLanguages();
    bool chosen = engine::Prefs::HasKey(languageKey);
    std::string stored = engine::Prefs::GetString(languageKey, StartLanguage());
    if (chosen && !engine::Paths::IsPlainName(stored)) {
        engine::Log::Warning("The stored language \"" + stored + "\" is not a plain file name; no language counts as chosen");
        chosen = false;
        stored = StartLanguage();
    }
    if (!chosen && languages.size() >= 2) {
        if (showLanguagePopup) showLanguagePopup();
    } else if (languages.size() == 1) {
        // A single plain language overrides an earlier choice: with "french" stored and only
        // german listed, german is stored and loaded.
        engine::Prefs::SetString(languageKey, languages[0]);
        stored = languages[0];
    }
    LoadLocalizedText(stored);
}

// Sources are tried in order: the packaged file, the local copy, the development fallback. The
// packaged file decides whenever it can be read; the local copy counts only when it cannot.
std::string LocalizedContent::ReadText(const std::string& fileName) {
    ReportMirrorWrite();
    std::string packagedPath = PackagedPath(fileName);
    std::string mirrorPath = MirrorPath(fileName);
    std::string packaged;
    std::string error;
    bool havePackaged = engine::AtomicFile::Read(packagedPath, packaged, &error, engine::FileLimits::content);
    if (!havePackaged) engine::Log::Error(packagedPath + ": the content file of this language cannot be read (" + error + ")");

    std::string mirror;
    bool haveMirror = engine::AtomicFile::Read(mirrorPath, mirror, nullptr, engine::FileLimits::content);
    if (havePackaged) {
        // An outdated copy is removed before the new one is queued, so that a write that fails
        // does not leave old content to be picked up later.
        if (haveMirror && mirror != packaged) {
            std::error_code ec;
            std::filesystem::remove(mirrorPath, ec);
            haveMirror = false;
        }
        if (!haveMirror) {
            // On the file writer's thread: the disk's flushes keep no frame waiting.
            if (engine::Paths::EnsureFolder(engine::Paths::persistentDataPath()))
                MirrorWrite() = engine::FileWriter::Write(mirrorPath, packaged);
            else
                engine::Log::Warning("The local copy of the content was not written: cannot create the data folder " +
                                     engine::Paths::persistentDataPath());
            // The mirror equals the packaged file, written or not.
            return packaged;
        }
    }
    // Reached with a copy equal to the packaged file, which needs no new write, or with a copy
    // standing in for an unreadable one.
    if (haveMirror) return mirror;
    std::string fallback;
    std::string fallbackPath = DevelopmentFallbackPath();
    if (Exists(fallbackPath) && engine::AtomicFile::Read(fallbackPath, fallback, nullptr, engine::FileLimits::content))
        return fallback;
    // Nothing could be read. The preference is moved to a listed language for a later start, and
    // the empty result makes LoadLocalizedText report not ready.
    StoreFirstLanguage();
    return {};
}

// Takes the first plain name in list order, without StartLanguage's preference for English. If
// there is none, the stored value stays as it was.
void LocalizedContent::StoreFirstLanguage() {
    for (const auto& name : settings.Languages) {
        if (!engine::Paths::IsPlainName(name)) continue;
        engine::Prefs::SetString(languageKey, name);
        return;
    }
}

void LocalizedContent::LoadLocalizedText(const std::string& requested) {
    // The name becomes the file name of the packaged file and of the mirror.
    std::string fileName = requested;
    if (!engine::Paths::IsPlainName(fileName)) {
        engine::Log::Warning("Language \"" + requested + "\" is not a plain file name; \"english\" is loaded instead");
        fileName = "english";
    }
    std::string text = ReadText(fileName);
    // Cleared before parsing, so a failed load does not go on showing the previous language's
    // texts.
    localizedText = {};
    if (text.empty()) {
        isLocalizedTextReady = false;
        return;
    }
    std::string name = fileName + ".json";
    ContentReport report;
    auto data = ContentFile::Parse(text, name, report);
    auto texts = data ? ContentFile::TextMap(data->gameItems, name, report.warnings)
                      : std::map<ElementType, std::string>{};
    // Logged before the result is tested, because a failed parse explains itself through these
    // lines.
    for (const auto& line : report.warnings) engine::Log::Warning(line);
    for (const auto& line : report.errors) engine::Log::Error(line);
    if (!data) {
        StoreFirstLanguage();
        isLocalizedTextReady = false;
        return;
    }
    for (const auto& category : data->tasksData) {
        // An unknown mode is only reported; the category stays in the list with its number. The
        // loop has to run before tasksData is moved out below.
        if (!IsGameType(static_cast<int32_t>(category.gameType)))
            engine::Log::Warning(name + ": " + category.name + ": gameType " +
                                 std::to_string(static_cast<int32_t>(category.gameType)) +
                                 " is not a game mode (0 to 6)");
    }
    // Set only once the parse has succeeded, so after a failed load the case rules still belong to
    // the language loaded before.
    Language::SetCurrent(fileName);
    localizedText = std::move(texts);
    levelsData = std::move(data->tasksData);
    randomLetters = std::move(data->randomLetters);
    subCategories = std::move(data->subCategories);
    isLocalizedTextReady = true;
}

// A missing daily_gift_day gives "Day {0} in a row" from gameTexts; a missing play_button has no
// row there and gives "no value".
std::string LocalizedContent::GetLocalizedValue(ElementType key) const {
    auto it = localizedText.find(key);
    if (it != localizedText.end()) return it->second;
    if (const GameText* own = FindGameText(key)) return std::string(own->english);
    return "no value";
}

// The reset comes first so that the file written at path holds the save as it is afterwards.
void LocalizedContent::ResetHintsOnLanguageChange(SaveManager& save, const std::string& path) {
    save.ResetLetters();
    save.Save(path);
}

}  // namespace content
