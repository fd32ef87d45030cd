#include "app/PreviewCommand.h"

#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "app/Boot.h"
#include "app/Options.h"
#include "content/DataManager.h"
#include "content/SaveManager.h"
#include "content/SceneNames.h"
#include "engine/backend/BackendFactory.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "level/UIManager.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Game seconds after the level opens: the pool has appeared and settled.
constexpr float openingSeconds = 2.0f;

// A task of -1 means that --task was not given: Render then takes the saved level, or task 1
// without a save. An empty language leaves the game's own choice in force.
struct Arguments {
    Options options;
    std::string category;
    // 0: every task.
    int task = -1;
    std::string language;
    std::string out;
};

bool ParsePositive(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text has to be one number: "12x" stops early, an empty text has no digits, and "0"
    // and "-3" are not above zero. A number too big for int fails through ec. After a failure out
    // may still have changed, as "12x" leaves 12 in it, so the caller must not use it.
    return ec == std::errc() && end == s.data() + s.size() && out > 0;
}

std::optional<Arguments> Parse(const std::vector<std::string>& args, std::string& error) {
    Arguments a;
    a.options.headless = true;
    // A fixed seed instead of the clock, so that chance falls the same way in each run and
    // pictures can be compared.
    a.options.seed = 1;
    a.options.offline = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Options come in pairs of name and value, so a name in last place has no value to read.
        if (i + 1 >= args.size()) {
            error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown option " + name;
            return std::nullopt;
        }
        const std::string& v = args[++i];
        if (name == "--assets") {
            a.options.assetsDir = v;
        } else if (name == "--data-dir") {
            a.options.dataDir = v;
        } else if (name == "--category") {
            a.category = v;
        } else if (name == "--language") {
            a.language = v;
        } else if (name == "--out") {
            a.out = v;
        } else if (name == "--task") {
            if (v == "all") {
                // 0 can stand for all tasks because ParsePositive accepts no 0 from the user.
                a.task = 0;
            } else if (!ParsePositive(v, a.task)) {
                error = "--task wants a task number from 1 or all, not " + v;
                return std::nullopt;
            }
        } else if (name == "--screen") {
            auto x = v.find('x');
            // "1080x1920" is split at the first x into 1080 and 1920. "1080x" fails on its empty
            // second half and "10x20x30" on "20x30", which is no whole number.
            if (x == std::string::npos || !ParsePositive(v.substr(0, x), a.options.screenWidth) ||
                !ParsePositive(v.substr(x + 1), a.options.screenHeight) || a.options.screenWidth > 8192 ||
                a.options.screenHeight > 8192) {
                error = "--screen wants WIDTHxHEIGHT, e.g. 1080x1920, not " + v;
                return std::nullopt;
            }
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
    }
    // Checked after the loop because options may come in any order. The caller has to pass error
    // empty, since text left in it would count as a failure.
    if (a.category.empty()) error = "--category NAME is needed";
    else if (a.out.empty()) error = "--out FILE.png (or DIR with --task all) is needed";
    if (!error.empty()) return std::nullopt;
    return a;
}

// A private copy of the player's data folder (empty when there is none).
std::string CopyOfDataFolder(const std::string& source, std::string& error) {
    std::string copy = engine::Paths::MakeTempFolder("pq-preview-");
    if (copy.empty()) {
        error = "cannot create a temporary folder";
        return "";
    }
    std::error_code ec;
    // A missing folder is no error: the copy stays empty and the game starts without saved
    // progress. When copying fails, the path is still returned with error set, so the caller has
    // to check both and remove the folder.
    if (fs::is_directory(source, ec)) {
        fs::copy(source, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) error = "cannot copy the data folder " + source + ": " + ec.message();
    }
    return copy;
}

// Mask paths in the copied save name the player's folder: they are pointed at
// the copy, where the same files are.
void PointMasksAtCopy(const std::string& original, const std::string& copy) {
    const std::string file = (fs::path(copy) / "saves.json").string();
    std::string text;
    if (!engine::AtomicFile::Read(file, text, nullptr, engine::FileLimits::save)) return;
    std::optional<content::DataToSave> save = content::SaveManager::Decode(text);
    if (!save) return;
    std::error_code ec;
    const fs::path from = fs::weakly_canonical(original, ec);
    for (auto& info : save->levelsInfo) {
        // A path relative to the data folder means the copy's own file already.
        if (!info || !info->maskPath || fs::path(*info->maskPath).is_relative()) continue;
        const fs::path relative = fs::weakly_canonical(*info->maskPath, ec).lexically_relative(from);
        if (!relative.empty() && *relative.begin() != "..") info->maskPath = (fs::path(copy) / relative).string();
    }
    engine::AtomicFile::Write(file, content::SaveManager::Encode(*save));
}

int Render(const Arguments& a, engine::Backend& backend, std::ostream& out,
           std::ostream& err) {
    content::DataManager* data = content::DataManager::Instance();
    if (!data) {
        err << "picture-quiz preview: the game did not start\n";
        return 1;
    }
    if (!a.language.empty()) {
        if (std::find(data->Languages.begin(), data->Languages.end(), a.language) == data->Languages.end()) {
            err << "picture-quiz preview: language " << a.language << " is not one of the build's languages\n";
            return 1;
        }
        engine::Prefs::SetString("language", a.language);
        data->Reload();
    }
    if (std::none_of(data->levelsData.begin(), data->levelsData.end(),
                     [&](const auto& c) { return c.name == a.category; })) {
        err << "picture-quiz preview: no category named " << a.category << "\n";
        return 1;
    }
    const int total = data->GetData(a.category).dirLength;
    if (a.task > total) {
        err << "picture-quiz preview: category " << a.category << " has tasks 1 to " << total << ", not " << a.task
            << "\n";
        return 1;
    }
    content::SaveManager* save = data->saveInstance();
    const std::shared_ptr<content::LevelInfo> saved = data->GetData(a.category).savedData;
    // The drawing shows the task as saved, not the first-time tutorial pointers
    // nor a rate or promotion popup that the schedule puts over some tasks.
    data->enableEducation = false;
    level::UIManager::scheduledPopups = false;

    const int first = a.task == 0 ? 1 : (a.task > 0 ? a.task : (saved ? std::clamp(saved->currentLevel, 1, total) : 1));
    const int last = a.task == 0 ? total : first;
    std::error_code ec;
    if (a.task == 0) fs::create_directories(a.out, ec);
    for (int task = first; task <= last; ++task) {
        // The task before goes first: its level saves its record as it ends,
        // which would otherwise replace the one set for this task.
        if (task > first) engine::SceneManager::LoadScene(scenes::menu);
        // The saved record when it is this task's, else the task as it opens fresh.
        std::shared_ptr<content::LevelInfo> state =
            saved && saved->currentLevel == task ? saved : std::make_shared<content::LevelInfo>(a.category, task);
        if (save) save->SetDirectoryState(state);
        data->currentDir = a.category;
        // Each task draws the same pool alone or among all of its category's.
        engine::Random::InitState(a.options.seed.value_or(1) + task);
        engine::SceneManager::LoadScene(scenes::level);
        engine::Application::RunFor(openingSeconds);
        const std::string file =
            a.task == 0 ? (fs::path(a.out) / (a.category + "-" + std::to_string(task) + ".png")).string() : a.out;
        std::string error;
        if (!engine::SaveScreenshot(backend, file, &error)) {
            err << "picture-quiz preview: " << error << "\n";
            return 1;
        }
        out << file << "\n";
    }
    return 0;
}

}  // namespace

int RunPreview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<Arguments> a = Parse(args, error);
    if (!a) {
        err << "picture-quiz preview: " << error << "\n";
        return 2;
    }
    const std::string source = a->options.dataDir.empty() ? engine::Paths::DefaultPersistentDataPath() : a->options.dataDir;
    const std::string copy = CopyOfDataFolder(source, error);
    if (copy.empty() || !error.empty()) {
        err << "picture-quiz preview: " << error << "\n";
        if (!copy.empty()) {
            std::error_code ec;
            fs::remove_all(copy, ec);
        }
        return 1;
    }
    PointMasksAtCopy(source, copy);
    Arguments run = *a;
    run.options.dataDir = copy;
    std::unique_ptr<engine::Backend> backend = engine::CreateHeadlessBackend(run.options.screenWidth, run.options.screenHeight);
    int code = 1;
    engine::LogCapture logs;
    engine::Log::SetStderr(false);
    if (!backend) {
        err << "picture-quiz preview: cannot make the offscreen screen\n";
    } else if (!Boot(run.options, backend.get(), &error)) {
        err << "picture-quiz preview: " << error << "\n";
    } else {
        // The ads the start requests have come (or failed) before the first
        // task opens, so every task is laid out as a player in a session sees
        // it, with the banner's room taken when the build shows one.
        const content::DataManager* data = content::DataManager::Instance();
        const int loadMilliseconds = data ? data->adsSettings.adNetworkLoadMilliseconds : 0;
        engine::Application::RunFor(0.1f + static_cast<float>(loadMilliseconds) / 1000.0f);
        code = Render(run, *backend, out, err);
    }
    Shutdown();
    engine::Log::SetStderr(true);
    backend.reset();
    std::error_code ec;
    fs::remove_all(copy, ec);
    return code;
}

}  // namespace app
