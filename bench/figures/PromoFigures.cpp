#include "PromoFigures.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../../tests/support/TestHttpServer.h"
#include "Process.h"
#include "app/testing/Driver.h"
#include "engine/backend/BackendFactory.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Prefs.h"
#include "engine/io/ThumbnailDecoder.h"
#include "engine/platform/InternetReachability.h"
#include "promo/Dev_ServerManager.h"

namespace bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int records = 300;
constexpr int side = 4096;

// Everything the rows share lives under the table's process id: the picture,
// the pack and the cache the download leaves for the start figures.
std::string Root(pid_t table) {
    return (fs::temp_directory_path() / ("pq-figures-promo-" + std::to_string(table))).string();
}

std::string ReadAll(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// The menu fixture pack with its promotion list at url.
std::string MakePack(const std::string& root, const std::string& url) {
    const std::string pack = root + "/pack";
    fs::remove_all(pack);
    fs::copy(std::string(PQ_SOURCE_DIR) + "/tests/fixtures/menu", pack, fs::copy_options::recursive);
    engine::Json settings = *engine::ParseJson(ReadAll(pack + "/settings.json"));
    settings["moreGamesTxtFileUrl"] = url;
    std::ofstream(pack + "/settings.json") << engine::DumpPretty(settings);
    return pack;
}

// The game on the pack, headless at 1080 x 1920; on dataDir when given (its
// prefs hold the player's language), else on a fresh folder of an English player.
std::unique_ptr<app::Driver> Boot(const std::string& pack, bool online, const std::string& dataDir = "") {
    engine::Log::SetStderr(false);
    app::Driver::Options options;
    options.assetsDir = pack;
    options.offline = !online;
    options.backend = engine::CreateHeadlessBackend(1080, 1920);
    options.decodeAtOnce = false;
    options.dataDir = dataDir;
    if (!dataDir.empty() && fs::exists(dataDir + "/prefs.json")) options.language.clear();
    auto driver = std::make_unique<app::Driver>(std::move(options));
    if (online) engine::InternetReachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    return driver;
}

// Serves the 300 records, runs the menu until every picture is in memory and
// in the cache, and keeps the cache for the start figures.
Values Download(const std::string& root) {
    Values out;
    // A server that takes a browser's worth of connections at once, as a web server would.
    TestHttpServer server(16);
    server.Serve("/bomb.png", ReadAll(root + "/bomb.png"));
    std::string list;
    for (int k = 0; k < records; ++k)
        list += (k ? "\n" : "") + server.Url("/bomb.png") + "\nhttps://store.example/app" + std::to_string(k) + "\nGame";
    server.Serve("/list.txt", list);
    auto driver = Boot(MakePack(root, server.Url("/list.txt")), true);
    auto client = [] { return promo::Dev_ServerManager::Instance(); };
    const auto end = Clock::now() + std::chrono::minutes(10);
    while (Clock::now() < end && !(client() && client()->RecordCount() == records &&
                                   client()->DownloadedCount() == records &&
                                   engine::Prefs::GetInt("ZK_OfflineImages") == records)) {
        // Frames at a display's pace, as a player's machine runs them.
        const auto next = Clock::now() + std::chrono::milliseconds(16);
        driver->Frames(1);
        std::this_thread::sleep_until(next);
    }
    out["downloaded"] = client() ? client()->DownloadedCount() : 0;
    out["cached"] = engine::Prefs::GetInt("ZK_OfflineImages");
    out["peak_mb"] = PeakMb();
    engine::Prefs::Flush();
    fs::remove_all(root + "/cache");
    fs::copy(driver->DataDir(), root + "/cache", fs::copy_options::recursive);
    return out;
}

// A returning player's start of the menu, from the boot to its first frame on
// the screen, on a data folder holding the download's cache, or on the same
// player's folder without it (its save and preferences as they were, less the
// cached pictures, count and links). The folder is made before the clock starts, so only the
// game's own reading counts.
Values FirstFrame(const std::string& root, bool cached) {
    Values out;
    const std::string pack = MakePack(root, "");
    const fs::path data = root + (cached ? "/start-cached" : "/start-empty");
    fs::remove_all(data);
    if (cached) {
        fs::copy(root + "/cache", data, fs::copy_options::recursive);
    } else {
        fs::create_directories(data / "data" / "Images");
        for (const auto& entry : fs::directory_iterator(root + "/cache"))
            if (entry.path().filename() != "data")
                fs::copy(entry.path(), data / entry.path().filename(), fs::copy_options::recursive);
        engine::Json prefs = *engine::ParseJson(ReadAll(root + "/cache/prefs.json"));
        for (auto it = prefs.begin(); it != prefs.end();)
            it = it.key().rfind("AppUrl", 0) == 0 ? prefs.erase(it) : std::next(it);
        prefs["ZK_OfflineImages"] = 0;
        std::ofstream(data / "prefs.json") << prefs.dump();
    }
    const auto t0 = Clock::now();
    auto driver = Boot(pack, false, data.string());
    const int presented = engine::Application::PresentedFrames();
    while (engine::Application::PresentedFrames() == presented) engine::Application::Step();
    out["first_frame_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    out["offline_count"] = engine::Prefs::GetInt("ZK_OfflineImages");
    return out;
}

std::string Fixed(double v, int decimals, const char* unit) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f%s", decimals, v, unit);
    return buf;
}

}  // namespace

Values PromoChild(const std::string& name) {
    const std::string root = Root(getppid());
    if (name == "promo-download") return Download(root);
    if (name == "promo-start-cached") return FirstFrame(root, true);
    if (name == "promo-start-empty") return FirstFrame(root, false);
    return {};
}

std::vector<std::array<std::string, 5>> PromoRows() {
    const std::string root = Root(getpid());
    fs::remove_all(root);
    fs::create_directories(root);
    {
        // Made here, so the picture's own 64 MB never count in the figure.
        engine::Texture2D bomb(side, side);
        bomb.Fill(engine::Color(0.8f, 0.2f, 0.3f, 1));
        const std::vector<uint8_t> bytes = bomb.EncodeToPNG();
        std::ofstream(root + "/bomb.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::array<std::string, 5>> rows;
    Values download = RunForValues({self, "--child", "promo-download"});
    const std::string kb = Fixed(static_cast<double>(fs::file_size(root + "/bomb.png")) / 1024.0, 0, " KB");
    rows.push_back({"Promotion list of 300 pictures 4096x4096 (" + kb + " each): peak memory",
                    Fixed(download["peak_mb"], 1, " MB"),
                    Fixed(download["cached"], 0, " cached"), "", "< 150 MB"});
    std::vector<double> cached, empty, ratios;
    for (int i = 0; i < 11 && download["cached"] == records; ++i) {
        Values a = RunForValues({self, "--child", "promo-start-cached"});
        Values b = RunForValues({self, "--child", "promo-start-empty"});
        if (a["offline_count"] != records || b["first_frame_ms"] <= 0) continue;
        cached.push_back(a["first_frame_ms"]);
        empty.push_back(b["first_frame_ms"]);
        ratios.push_back(a["first_frame_ms"] / b["first_frame_ms"]);
    }
    rows.push_back({"A start to the menu's first frame, those 300 in the cache", cached.empty() ? "failed" : Fixed(Median(cached), 1, " ms"),
                    empty.empty() ? "" : Fixed(Median(empty), 1, " ms without"),
                    ratios.empty() ? "" : Fixed(Median(ratios), 2, " x"), "<= 1.2 x"});
    fs::remove_all(root);
    return rows;
}

}  // namespace bench
