/*
 * Times how long pressing Play takes to build the category browser over a generated build of 200
 * categories, once with the pictures left queued and once with them decoded inside the timed part.
 * Game writes the build to a temporary folder, boots the driver on it and then sets the progress,
 * in that order, because the boot reads the folder and the progress needs a running game. Each
 * iteration asks Game for a fresh menu while the clock is stopped, so what earlier iterations
 * decoded does not shorten the measured step.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/testing/Driver.h"
#include "content/DataManager.h"
#include "content/LevelInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "ui/DirectoryPopup.h"
#include "ui/MainMenuManager.h"

namespace {

namespace fs = std::filesystem;
// Besides sizing the build, this is the number of cards and of queued pictures the benchmark
// checks for, and the unlock count in the settings.
constexpr int categoryCount = 200;

// A build of 200 categories of three tasks, each with the picture of its first
// task (a 512 x 512 flag of the sample build), all open and one task solved, so
// every card shows a picture.
std::string MakePack() {
    // The name is the same on each run, so leftovers of an interrupted one are removed first;
    // copy_file below fails when its target exists.
    const std::string root = (fs::temp_directory_path() / "pq-browser-bench").string();
    fs::remove_all(root);
    fs::create_directories(root + "/StreamingAssets");
    fs::create_directories(root + "/Resources");
    const std::string sample = std::string(PQ_ASSETS_DIR) + "/Resources";
    fs::copy(sample + "/UI", root + "/Resources/UI", fs::copy_options::recursive);
    fs::copy(sample + "/Sounds", root + "/Resources/Sounds", fs::copy_options::recursive);
    fs::copy(sample + "/Characters", root + "/Resources/Characters", fs::copy_options::recursive);
    nlohmann::json tasks = nlohmann::json::array();
    for (int i = 0; i < categoryCount; ++i) {
        const std::string name = "c" + std::to_string(i);
        fs::create_directories(root + "/Resources/" + name);
        // The flags repeat after 14: category 13 takes 14.png and category 14 takes 1.png again.
        // Each copy still has its own path.
        fs::copy_file(sample + "/flags/" + std::to_string(i % 14 + 1) + ".png", root + "/Resources/" + name + "/1.png");
        nlohmann::json levels = nlohmann::json::array();
        for (int t = 1; t <= 3; ++t)
            levels.push_back({{"number", t}, {"rightAnswer", "word"}, {"imageText", ""}, {"imageDescription", ""},
                              {"wrongAnswers", nlohmann::json::array()}, {"cost", 0}});
        // Order numbers run against the file order: c0 gets 200 and c199 gets 1.
        tasks.push_back({{"name", name}, {"localizedName", "Category " + std::to_string(i)}, {"gameType", 0},
                         {"orderNumber", categoryCount - i}, {"Levels", levels}});
    }
    nlohmann::json content{{"tasksData", tasks},
                           {"gameItems", {{{"key", 5}, {"value", "Locked"}}}},
                           {"subCategories", nlohmann::json::array()},
                           {"randomLetters", {"a", "e"}}};
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the game reads it.
    std::ofstream(root + "/StreamingAssets/english.json") << content.dump(1);
    nlohmann::json settings{{"Languages", {"english"}}, {"startCoins", 400}, {"defaultWinReward", 20},
                            {"enableLevelLocking", true}, {"unlockedAtStart", categoryCount}};
    std::ofstream(root + "/settings.json") << settings.dump(1);
    return root;
}

// The game booted headless on the big pack, the progress set.
struct Game {
    // Initialised before the constructor body runs, so the folder is ready when the options name
    // it.
    std::string pack = MakePack();
    std::unique_ptr<app::Driver> driver;

    Game() {
        engine::Log::SetStderr(false);
        app::Driver::Options options;
        options.assetsDir = pack;
        driver = std::make_unique<app::Driver>(std::move(options));
        driver->Frames(3);
        // The names must match the ones MakePack gives its categories.
        for (int i = 0; i < categoryCount; ++i)
            content::DataManager::Instance()->saveInstance()->SetDirectoryState(
                std::make_shared<content::LevelInfo>("c" + std::to_string(i), 2));
    }
    ~Game() {
        // The game goes before its folder does; left to the member's own destruction, the driver
        // would still be running when the files are removed.
        driver.reset();
        engine::Log::SetStderr(true);
        fs::remove_all(pack);
    }

    // A fresh menu, with no picture decoded yet.
    ui::MainMenuManager* FreshMenu() {
        // Clearing comes before the load, so the new scene starts without pictures kept from the
        // last iteration.
        engine::Resources::Clear();
        engine::SceneManager::LoadScene(0);
        driver->Frames(2);
        return engine::Component::FindObjectOfType<ui::MainMenuManager>();
    }
};

// Play pressed: the browser makes its 200 cards (pictures are decoded a few
// per frame afterwards).
void BM_BuildBrowser200(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        ui::MainMenuManager* menu = game.FreshMenu();
        state.ResumeTiming();
        menu->PlayHandler();
        // The checks run with the clock stopped and add nothing to the result.
        state.PauseTiming();
        auto* browser = engine::Component::FindObjectOfType<ui::DirectoryPopup>();
        if (!browser || browser->gameObject()->childCount() != categoryCount) state.SkipWithError("browser not built");
        // A full queue shows that PlayHandler decoded no card picture, so the measured time is
        // building alone.
        if (browser && browser->PendingPictures() != categoryCount) state.SkipWithError("pictures not queued");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildBrowser200)->Unit(benchmark::kMillisecond);

// The same with every picture decoded at once, for comparison: what building
// would cost without the lazy pictures.
void BM_BuildBrowser200WithAllPictures(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        ui::MainMenuManager* menu = game.FreshMenu();
        state.ResumeTiming();
        menu->PlayHandler();
        auto* browser = engine::Component::FindObjectOfType<ui::DirectoryPopup>();
        // The clock is still running here, so the decoding counts.
        if (browser) browser->LoadPendingPictures();
    }
}
BENCHMARK(BM_BuildBrowser200WithAllPictures)->Unit(benchmark::kMillisecond);

}  // namespace
