/*
 * Measures how smoothly the main menu keeps drawing while promotion pictures arrive over HTTP from
 * a server inside the same process. Generated pictures and a text list naming them go onto that
 * server, and a temporary copy of the menu fixture has its settings pointed at the list. A driver
 * then steps the menu one frame at a time until the pictures are counted in the prefs and the menu
 * shows them, or a minute passes. The frame times gathered on the way become the benchmark's
 * counters.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "../tests/support/TestHttpServer.h"
#include "app/testing/Driver.h"
#include "engine/backend/BackendFactory.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Json.h"
#include "engine/io/Prefs.h"
#include "engine/platform/InternetReachability.h"
#include "promo/Dev_MainMenuManager.h"
#include "promo/Dev_ServerManager.h"

namespace {

namespace fs = std::filesystem;

// A picture that does not compress: every pixel its own colour.
std::string NoisyPng(int size, int seed) {
    engine::Texture2D t(size, size);
    // The same seed gives the same picture, so repeated runs download the same data; the caller
    // passes 1 to 13 to make the pictures differ.
    engine::Random::InitState(seed);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t.SetPixel(x, y, engine::Color(engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f),
                                           engine::Random::Range(0.0f, 1.0f), 1));
    // PNG data holds zero bytes, so the string is built from the iterator range, which keeps them.
    std::vector<uint8_t> bytes = t.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

// The main menu drawn frame by frame on the offscreen screen while 13 pictures
// of about 150 KB come in 1 KiB pieces 15 ms apart, each twice (memory, then
// the cache). What counts is the longest frame, not the average.
void BM_MenuFramesWhilePromotionPicturesDownload(benchmark::State& state) {
    engine::Log::SetStderr(false);
    TestHttpServer server;
    server.delayMs = 15;
    std::string list;
    for (int k = 0; k < 13; ++k) {
        server.Serve("/p" + std::to_string(k) + ".png", NoisyPng(192, k + 1));
        // Each record is three lines (picture, link, title). The break goes between records, so
        // the list does not end in an empty line.
        if (k) list += "\n";
        list += server.Url("/slow/p" + std::to_string(k) + ".png") + "\nhttps://store.example/app" +
                std::to_string(k) + "\nGame " + std::to_string(k);
    }
    server.Serve("/list.txt", list);

    const std::string pack = (fs::temp_directory_path() / ("pq-bench-promo-" + std::to_string(::getpid()))).string();
    // A folder left by an earlier process with the same id would make the copy below throw, as it
    // does not overwrite existing files.
    fs::remove_all(pack);
    fs::copy(std::string(PQ_SOURCE_DIR) + "/tests/fixtures/menu", pack, fs::copy_options::recursive);
    std::stringstream text;
    text << std::ifstream(pack + "/settings.json").rdbuf();
    engine::Json settings = *engine::ParseJson(text.str());
    settings["moreGamesTxtFileUrl"] = server.Url("/list.txt");
    // The temporary stream closes at the end of this statement, so the settings are complete on
    // disk before the driver is built.
    std::ofstream(pack + "/settings.json") << engine::DumpPretty(settings);

    std::vector<double> frames;
    double seconds = 0;
    for (auto _ : state) {
        app::Driver::Options options;
        options.assetsDir = pack;
        options.offline = false;
        options.backend = engine::CreateHeadlessBackend(1080, 1920);
        options.decodeAtOnce = false;
        app::Driver driver(std::move(options));
        engine::InternetReachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::seconds(60);
        auto filled = [] {
            auto* menu = promo::Dev_MainMenuManager::Instance();
            return menu && !menu->listOfMoreGamesButtons.empty() && menu->listOfMoreGamesButtons[11]->interactable;
        };
        while ((engine::Prefs::GetInt("ZK_OfflineImages") < 13 || !filled()) && std::chrono::steady_clock::now() < end) {
            // The frames that count are those while the pictures are on their way,
            // from the list's arrival on (start-up and the first drawing come before).
            const bool downloading = promo::Dev_ServerManager::Instance() &&
                                     promo::Dev_ServerManager::Instance()->RecordCount() > 0;
            const auto t0 = std::chrono::steady_clock::now();
            driver.Frames(1);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            // The flag was read before the frame ran, so the frame during which the list arrives
            // is left out and counting starts with the next.
            if (downloading) frames.push_back(ms);
        }
        // Unlike the frame times, this includes the frames before the list arrived.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (engine::Prefs::GetInt("ZK_OfflineImages") < 13) state.SkipWithError("the pictures did not all arrive");
    }
    fs::remove_all(pack);
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["max_frame_ms"] = sorted.empty() ? 0 : sorted.back();
    // With 200 frames this is index 198, the second longest; with 100 or fewer it is the last
    // index, so it equals the maximum.
    state.counters["p99_frame_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
    state.counters["frames_over_20ms"] =
        static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 20; }));
    state.counters["download_s"] = seconds;
    engine::Log::SetStderr(true);
}

// One iteration is a whole download, so the library is kept from repeating it to fill its minimum
// time.
BENCHMARK(BM_MenuFramesWhilePromotionPicturesDownload)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
