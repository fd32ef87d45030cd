/*
 * Starts the game without a window, steers it through simulated input and reads back its state.
 * The constructor settles the data folder, the backend and the saved preferences, then boots; the
 * calls after that advance frames, send input or query live objects. The engine state behind them
 * is shared by the whole process, not held in the driver, so constructor and destructor both shut
 * the app down. A failed constructor does not throw: it leaves booted false and a reason in
 * bootError.
 */
#include "app/testing/Driver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/Backends.h"
#include "app/Boot.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Application.h"
#include "engine/core/Backend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/FileWriter.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/platform/AdNetwork.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SimulatedInput.h"
#include "engine/ui/Text.h"
#include "engine/io/ThumbnailDecoder.h"

namespace app {

using namespace engine;

Driver::Driver() : Driver(Options{}) {}

Driver::Driver(Options options) : backend(std::move(options.backend)) {
    // Whatever an earlier run left in the engine goes first.
    app::Shutdown();
    if (options.adNetwork) engine::AdNetwork::SetCurrent(std::move(options.adNetwork));
    engine::ThumbnailDecoder::DecodeAtOnce(options.decodeAtOnce);
    // Decided before dataDir is filled, since afterwards a temporary folder and a caller's folder
    // look alike; the destructor deletes only the former.
    ownsDataDir = options.dataDir.empty();
    dataDir = ownsDataDir ? engine::Paths::MakeTempFolder("pq-driver-") : options.dataDir;
    // The destructor also checks for an empty dataDir and stops early, so this exit leaves no
    // folder to wait for or remove.
    if (dataDir.empty()) {
        bootError = "cannot create a temporary data folder";
        return;
    }
    app::Options o;
    o.headless = true;
    o.assetsDir = options.assetsDir;
    o.dataDir = dataDir;
    o.screenWidth = options.screenWidth;
    o.screenHeight = options.screenHeight;
    o.seed = options.seed;
    o.offline = options.offline;
    o.cloudDir = options.cloudDir;
    // A backend passed in wins over render. With neither, the pointer stays null and Boot runs
    // with nothing to draw on.
    if (!backend && options.render) {
        backend = app::CreateBackend(o, bootError);
        if (!backend) return;
    }
    if (!options.language.empty()) {
        engine::Json prefs = engine::Json::object();
        prefs["language"] = options.language;
        prefs["confirmed"] = 1;
        // The stream is a temporary, closed at the end of this statement, so the preferences are
        // on disk before Boot runs. An empty language writes nothing, and a prepared folder keeps
        // its own prefs.json.
        std::ofstream(std::filesystem::path(dataDir) / "prefs.json") << prefs.dump();
    }
    booted = app::Boot(o, backend.get(), &bootError);
}

Driver::~Driver() {
    app::Shutdown();
    // Boot got only a raw pointer to the backend, so it is released after Shutdown.
    backend.reset();
    if (dataDir.empty()) return;
    // Files still on their way into the folder would land in it after (or while) it goes.
    engine::FileWriter::Wait(dataDir);
    if (ownsDataDir) {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::filesystem::remove_all(dataDir, ec);
    }
}

void Driver::Frames(int count) {
    for (int i = 0; i < count; ++i) Application::Step();
}

void Driver::Seconds(float seconds) { Application::RunFor(seconds); }

bool Driver::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    double end = Time::unscaledTimeAsDouble + maxSeconds;
    // The condition comes before the time limit, so it gets a last look after the final frame.
    // With maxSeconds 0 it is tested once and no frame runs.
    while (!condition()) {
        if (Time::unscaledTimeAsDouble >= end) return false;
        Application::Step();
    }
    return true;
}

bool Driver::Tap(std::string_view path) {
    std::string error;
    if (SimulatedInput::Tap(path, &error)) return true;
    Log::Warning("Driver: " + error);
    return false;
}

void Driver::TapAt(Vector2 point) { SimulatedInput::TapAt(point); }

void Driver::Drag(Vector2 from, Vector2 to, int steps) { SimulatedInput::Drag(from, to, steps); }

void Driver::Key(const std::string& name) { SimulatedInput::Key(name); }

void Driver::Type(const std::string& text) { SimulatedInput::Type(text); }

GameObject* Driver::Find(std::string_view path) const { return GameObject::FindByPath(path); }

bool Driver::IsActive(std::string_view path) const { return Find(path) != nullptr; }

// An empty string means the text exists but is blank; nullopt means there is no object or no Text.
std::optional<std::string> Driver::TextAt(std::string_view path) const {
    GameObject* o = Find(path);
    if (!o) return std::nullopt;
    Text* t = o->GetComponentInChildren<Text>();
    if (!t) return std::nullopt;
    return t->text;
}

std::optional<Vector2> Driver::ScreenCentre(std::string_view path) const {
    GameObject* o = Find(path);
    if (!o) return std::nullopt;
    return RectTransformUtility::ScreenRect(o).center();
}

std::vector<std::string> Driver::VisibleTexts() const {
    std::vector<DrawItem> items;
    DrawOrder::Collect(items);
    std::vector<std::string> out;
    for (const DrawItem& item : items)
        if (item.kind == DrawItem::Kind::Text) out.push_back(static_cast<Text*>(item.component)->text);
    return out;
}

int Driver::SceneIndex() const { return SceneManager::GetActiveScene().buildIndex; }

bool Driver::Screenshot(const std::string& path, std::string* error) const {
    Backend* screen = Application::GetBackend();
    if (!screen) {
        if (error) *error = "the run does not draw (set Options::render)";
        return false;
    }
    return SaveScreenshot(*screen, path, error);
}

const std::vector<PlayedSound>& Driver::SoundsPlayed() const { return AudioDevice::Played(); }

}  // namespace app
