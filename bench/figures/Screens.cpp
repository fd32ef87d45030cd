#include "Screens.h"

#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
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
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/DirectoryPopup.h"

namespace bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Resident memory now, in MB, after handing freed heap back to the system.
double ResidentMb() {
    malloc_trim(0);
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The most this process has held resident, in MB.
double PeakMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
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

    explicit Game(std::string packDir = {}) : pack(std::move(packDir)) {
        engine::Log::SetStderr(false);
        app::Driver::Options options;
        options.assetsDir = pack;
        options.backend = engine::CreateHeadlessBackend(1080, 1920);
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

// The recorded calls issued straight to SDL, as a bare program would (a frame
// the game began without clearing is replayed without clearing too).
void Replay(SDL_Renderer* r, const std::vector<engine::SceneRenderer::Call>& calls) {
    using Kind = engine::SceneRenderer::Call::Kind;
    for (const auto& c : calls) {
        switch (c.kind) {
            case Kind::Clear:
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                SDL_RenderClear(r);
                break;
            case Kind::Copy:
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_SetTextureBlendMode(c.texture, c.blend);
                if (c.flip == SDL_FLIP_NONE) SDL_RenderCopy(r, c.texture, &c.src, &c.dst);
                else SDL_RenderCopyEx(r, c.texture, &c.src, &c.dst, 0, nullptr, c.flip);
                break;
            case Kind::Fill:
                SDL_SetRenderDrawBlendMode(r, c.blend);
                SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(r, &c.area);
                break;
            case Kind::Geometry:
                if (c.texture) SDL_SetTextureBlendMode(c.texture, c.blend);
                else SDL_SetRenderDrawBlendMode(r, c.blend);
                SDL_RenderGeometry(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                                   c.indices.data(), static_cast<int>(c.indices.size()));
                break;
            case Kind::Clip: SDL_RenderSetClipRect(r, c.clip ? &c.dst : nullptr); break;
        }
    }
    SDL_RenderFlush(r);
}

// The screen drawn from scratch (as on any change) against its bare replay,
// alternating; the median frame and the median of the pairwise ratios.
void MeasureScreen(const std::string& name, Values& out) {
    engine::SdlBackend& screen = Screen();
    engine::SceneRenderer& renderer = screen.Renderer();
    SDL_Renderer* r = screen.NativeRenderer();
    // Copies made for scaled pictures are in place after the first two frames.
    for (int i = 0; i < 3; ++i) renderer.Draw(screen.DeviceWidth(), screen.DeviceHeight(), true);
    std::vector<engine::SceneRenderer::Call> calls;
    renderer.record = &calls;
    renderer.Draw(screen.DeviceWidth(), screen.DeviceHeight(), true);
    renderer.record = nullptr;
    std::vector<double> ours, bare, ratios;
    for (int i = 0; i < 60; ++i) {
        auto t0 = Clock::now();
        renderer.Draw(screen.DeviceWidth(), screen.DeviceHeight(), true);
        SDL_RenderFlush(r);
        auto t1 = Clock::now();
        Replay(r, calls);
        auto t2 = Clock::now();
        ours.push_back(Ms(t1 - t0));
        bare.push_back(Ms(t2 - t1));
        ratios.push_back(Ms(t1 - t0) / Ms(t2 - t1));
    }
    out[name + "_ms"] = Median(ours);
    out[name + "_bare_ms"] = Median(bare);
    out[name + "_ratio"] = Median(ratios);
}

}  // namespace

Values MeasureFrames() {
    Values out;
    Game game;
    MeasureScreen("menu", out);
    game.driver->Tap("Canvas/Buttons/Play");
    game.driver->Seconds(1);
    MeasureScreen("browser", out);
    game.driver->Tap("Content/Group World");
    game.driver->Seconds(1);
    game.driver->Tap("Content/flags");
    game.driver->Seconds(2);
    MeasureScreen("level", out);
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

Values MeasureBigBrowser() {
    Values out;
    constexpr int count = 1000;
    Game game(MakePack("browser", count, 1));
    for (int c = 0; c < count; ++c) game.Solved("c" + std::to_string(c), 2);
    out["before_play_mb"] = ResidentMb();
    // From the tap to the first frame presented with the cards on it (the tap's
    // own frames count: the browser is built and drawn in the frame it opens).
    auto cardsShown = [&](int presentedBefore) {
        auto* browser = engine::Component::FindObjectOfType<ui::DirectoryPopup>();
        return browser && browser->gameObject()->childCount() >= count &&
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
    constexpr int pictures = 60;
    Game game(MakePack("gallery", 1, pictures));
    game.Solved("c0", pictures + 1);
    game.driver->Tap("Canvas/Buttons/Play");
    game.driver->Seconds(2);
    out["before_mb"] = ResidentMb();
    game.driver->Tap("Content/c0");
    game.driver->Seconds(1);
    for (int i = 1; i < pictures; ++i) {
        game.driver->Tap("Gallery/Card/ArrowRight");
        game.driver->Frames(5);
    }
    out["walked"] = game.driver->IsActive("Gallery") ? 1 : 0;
    game.driver->Tap("Gallery/Card/Back");
    game.driver->Seconds(1);
    out["after_mb"] = ResidentMb();
    return out;
}

}  // namespace bench
