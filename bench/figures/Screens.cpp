#include "Screens.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "Process.h"
#include "app/testing/Driver.h"
#include "content/DataManager.h"
#include "content/LevelInfo.h"
#include "engine/backend/BackendFactory.h"
#include "engine/backend/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/UIManager.h"
#include "ui/DirectoryPopup.h"

namespace bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Resident memory now, in MB, as the process holds it (nothing is tidied first:
// what the game keeps is what the player's system gives it).
double ResidentMb() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A build of generated categories: count categories of tasks tasks each, every
// task with a picture of its own (copies of the sample flags), all open.
std::string MakePack(const std::string& tag, int categories, int tasks) {
    const std::string root = (fs::temp_directory_path() / ("pq-figures-" + tag + "-" + std::to_string(getpid()))).string();
    fs::remove_all(root);
    fs::create_directories(root + "/StreamingAssets");
    fs::create_directories(root + "/Resources");
    const std::string sample = std::string(PQ_ASSETS_DIR) + "/Resources";
    for (const char* folder : {"UI", "Sounds", "Characters", "Icons", "Music"})
        if (fs::exists(sample + "/" + folder))
            fs::copy(sample + "/" + folder, root + "/Resources/" + folder, fs::copy_options::recursive);
    nlohmann::json list = nlohmann::json::array();
    for (int c = 0; c < categories; ++c) {
        const std::string name = "c" + std::to_string(c);
        fs::create_directories(root + "/Resources/" + name);
        nlohmann::json levels = nlohmann::json::array();
        for (int t = 1; t <= tasks; ++t) {
            fs::copy_file(sample + "/flags/" + std::to_string((c + t) % 14 + 1) + ".png",
                          root + "/Resources/" + name + "/" + std::to_string(t) + ".png");
            levels.push_back({{"number", t}, {"rightAnswer", "word"}, {"imageText", ""}, {"imageDescription", ""},
                              {"wrongAnswers", nlohmann::json::array()}, {"cost", 0}});
        }
        list.push_back({{"name", name}, {"localizedName", "Category " + std::to_string(c)}, {"gameType", 0},
                        {"orderNumber", c}, {"Levels", levels}});
    }
    nlohmann::json content{{"tasksData", list},
                           {"gameItems", {{{"key", 5}, {"value", "Locked"}}}},
                           {"subCategories", nlohmann::json::array()},
                           {"randomLetters", {"a", "e"}}};
    std::ofstream(root + "/StreamingAssets/english.json") << content.dump(1);
    nlohmann::json settings{{"Languages", {"english"}}, {"startCoins", 400}, {"defaultWinReward", 20},
                            {"enableLevelLocking", true}, {"unlockedAtStart", categories}};
    std::ofstream(root + "/settings.json") << settings.dump(1);
    return root;
}

// The game booted headless and drawn, on a pack (empty: the sample build).
struct Game {
    std::string pack;
    std::unique_ptr<app::Driver> driver;

    explicit Game(std::string packDir = {}, int width = 1080, int height = 1920) : pack(std::move(packDir)) {
        engine::Log::SetStderr(false);
        app::Driver::Options options;
        options.assetsDir = pack;
        options.screenWidth = width;
        options.screenHeight = height;
        options.backend = engine::CreateHeadlessBackend(width, height);
        driver = std::make_unique<app::Driver>(std::move(options));
        driver->Frames(3);
    }
    ~Game() {
        driver.reset();
        if (!pack.empty()) fs::remove_all(pack);
    }

    content::DataManager* Data() const { return content::DataManager::Instance(); }
    void Solved(const std::string& category, int currentLevel) {
        Data()->saveInstance()->SetDirectoryState(std::make_shared<content::LevelInfo>(category, currentLevel));
    }
    // The level scene on the task, as after the one before it was solved.
    void PlayLevel(const std::string& category, int task) {
        Data()->currentDir = category;
        Solved(category, task);
        engine::SceneManager::LoadScene(1);
        driver->Frames(20);
    }
};

engine::SdlBackend& Screen() { return *dynamic_cast<engine::SdlBackend*>(engine::Application::GetBackend()); }

// Median and 95th percentile of whole frames: each a step of the loop with
// the input of that frame; a step that drew nothing (nothing changed) is
// followed by a redraw of the whole screen, as when anything on it changes.
void MeasureSteps(const std::string& name, Values& out, const std::function<void(int)>& input = {}) {
    engine::SdlBackend& screen = Screen();
    for (int i = 0; i < 10; ++i) {
        if (input) input(i);
        engine::Application::Step();
    }
    std::vector<double> ms;
    int drawn = 0;
    for (int i = 10; i < 100; ++i) {
        if (input) input(i);
        const int presented = engine::Application::PresentedFrames();
        auto t0 = Clock::now();
        engine::Application::Step();
        if (engine::Application::PresentedFrames() != presented) {
            ++drawn;
        } else {
            screen.Renderer().Draw(screen.DeviceWidth(), screen.DeviceHeight(), true);
            SDL_RenderFlush(screen.NativeRenderer());
        }
        ms.push_back(Ms(Clock::now() - t0));
    }
    std::sort(ms.begin(), ms.end());
    out[name + "_ms"] = ms[ms.size() / 2];
    out[name + "_p95_ms"] = ms[ms.size() * 95 / 100];
    out[name + "_drawn"] = static_cast<double>(drawn) / static_cast<double>(ms.size());
}

void Pointer(engine::InputEvent::Type type, engine::Vector2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    engine::Application::QueueInput(e);
}

}  // namespace

Values MeasureFrames(int width, int height) {
    Values out;
    Game game({}, width, height);
    MeasureSteps("menu", out);
    game.driver->Tap("Canvas/Buttons/Play");
    game.driver->Seconds(1);
    MeasureSteps("browser", out);
    const char* categories[] = {"flags", "fruit_food", "animals", "vehicles", "riddles", "flags_quiz", "four_pictures"};
    for (int mode = 0; mode < 7; ++mode) {
        game.PlayLevel(categories[mode], 1);
        game.driver->Seconds(2);
        MeasureSteps("mode" + std::to_string(mode), out);
        if (mode == 2) {
            // A finger scratching round the middle of the picture, a step each frame.
            auto* level = engine::Component::FindObjectOfType<level::UIManager>();
            const engine::Rect picture = level && level->taskImage
                                             ? engine::RectTransformUtility::ScreenRect(level->taskImage->gameObject())
                                             : engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
            const engine::Vector2 centre = picture.center();
            const float radius = picture.width * 0.3f;
            auto at = [&](int i) {
                const float a = static_cast<float>(i) * 0.2f;
                return centre + engine::Vector2{radius * std::cos(a), radius * 0.6f * std::sin(a)};
            };
            Pointer(engine::InputEvent::Type::PointerDown, at(0));
            engine::Application::Step();
            MeasureSteps("scratch", out, [&](int i) { Pointer(engine::InputEvent::Type::PointerMove, at(i + 1)); });
            Pointer(engine::InputEvent::Type::PointerUp, at(101));
            engine::Application::Step();
        }
        if (mode == 3) {
            // The aim: the crosshair walks the picture's edges every frame.
            game.driver->Tap("Canvas/Task/Frame/ModeButton") || game.driver->Tap("ModeButton");
            game.driver->Frames(5);
            MeasureSteps("crosshair", out);
        }
    }
    return out;
}

Values MeasureLevels() {
    Values out;
    Game game(MakePack("levels", 1, 100));
    for (int task = 1; task <= 100; ++task) {
        game.PlayLevel("c0", task);
        if (task == 14) out["after14_mb"] = ResidentMb();
    }
    out["after100_mb"] = ResidentMb();
    return out;
}

Values MeasureBigBrowser(int count) {
    Values out;
    Game game(MakePack("browser", count, 1));
    for (int c = 0; c < count; ++c) game.Solved("c" + std::to_string(c), 2);
    out["before_play_mb"] = ResidentMb();
    // From the tap to the first frame presented with the cards on it (the tap's
    // own frames count: the browser is built and drawn in the frame it opens).
    auto cardsShown = [&](int presentedBefore) {
        auto* browser = engine::Component::FindObjectOfType<ui::DirectoryPopup>();
        return browser && browser->built && browser->ShownCards() >= count && browser->gameObject()->childCount() > 0 &&
               engine::Application::PresentedFrames() > presentedBefore;
    };
    auto t0 = Clock::now();
    int presented = engine::Application::PresentedFrames();
    game.driver->Tap("Canvas/Buttons/Play");
    for (int frame = 0; frame < 600 && !cardsShown(presented); ++frame) {
        presented = engine::Application::PresentedFrames();
        engine::Application::Step();
    }
    out["first_frame_ms"] = Ms(Clock::now() - t0);
    // Then until a frame shows every card on screen with its picture, and until
    // those a screen above and below have theirs too.
    auto* browser = engine::Component::FindObjectOfType<ui::DirectoryPopup>();
    auto onScreenWaiting = [&] {
        for (int i = 0; i < browser->gameObject()->childCount(); ++i) {
            engine::GameObject* card = browser->gameObject()->GetChild(i);
            engine::Rect r = engine::RectTransformUtility::ScreenRect(card);
            if (!card->activeSelf() || r.yMax() < 0 || r.yMin() > engine::Screen::height) continue;
            engine::GameObject* picture = card->Find("Image");
            if (picture && !picture->GetComponent<engine::Image>()->sprite) return true;
        }
        return false;
    };
    for (int frame = 0; frame < 600 && browser && onScreenWaiting(); ++frame) engine::Application::Step();
    out["pictures_ms"] = Ms(Clock::now() - t0);
    for (int frame = 0; frame < 600 && browser && browser->PendingPictures() > 0; ++frame) engine::Application::Step();
    out["near_pictures_ms"] = Ms(Clock::now() - t0);
    game.driver->Seconds(3);
    // A step of the still browser: nothing changed, so nothing is drawn, but the
    // scene is still walked to find that out.
    auto s0 = Clock::now();
    constexpr int stillSteps = 60;
    for (int i = 0; i < stillSteps; ++i) engine::Application::Step();
    out["still_step_ms"] = Ms(Clock::now() - s0) / stillSteps;
    out["peak_mb"] = PeakMb();
    return out;
}

Values MeasureGallery() {
    Values out;
    constexpr int pictures = 100;
    Game game(MakePack("gallery", 1, pictures));
    game.Solved("c0", pictures + 1);
    game.driver->Tap("Canvas/Buttons/Play");
    game.driver->Seconds(2);
    out["before_mb"] = ResidentMb();
    double peak = out["before_mb"];
    game.driver->Tap("Content/c0");
    game.driver->Seconds(1);
    for (int i = 1; i < pictures; ++i) {
        game.driver->Tap("Gallery/Card/ArrowRight");
        game.driver->Frames(5);
        peak = std::max(peak, ResidentMb());
    }
    out["walked"] = game.driver->IsActive("Gallery") ? 1 : 0;
    out["peak_mb"] = peak;
    game.driver->Tap("Gallery/Card/Back");
    game.driver->Seconds(1);
    out["after_mb"] = ResidentMb();
    return out;
}

}  // namespace bench
