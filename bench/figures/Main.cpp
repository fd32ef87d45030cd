// Prints what a player waits for, each figure next to its baseline and goal:
// idle CPU in a window, frames of the real screens, whole-process start-up,
// memory over many levels, a big browser and a long gallery.
//
//   figures                the whole table
//   figures --child NAME   one in-game measurement (run by the table, a process each)

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Process.h"
#include "PromoFigures.h"
#include "Screens.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

struct Row {
    std::string figure;
    std::string project;
    std::string baseline;
    std::string ratio;
    std::string goal;
};

std::string Fixed(double v, int decimals, const char* unit = "") {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f%s", decimals, v, unit);
    return buf;
}

std::string Self() { return fs::read_symlink("/proc/self/exe").string(); }

std::string TempFolder(const std::string& tag) {
    std::string dir = (fs::temp_directory_path() / ("pq-figures-" + tag + "-" + std::to_string(getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string WriteScript(const std::string& dir, const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// Share of one core the running process uses over five seconds, after settle seconds.
double IdleCpu(pid_t pid, double settle) {
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    double before = CpuSeconds(pid);
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    double used = CpuSeconds(pid) - before;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return used / wall * 100;
}

// A data folder as a player who chose the language and answered the consent
// questions on an earlier start leaves it.
void ReturningPlayer(const std::string& data) {
    fs::create_directories(data);
    WriteScript(data, "prefs.json",
                "{\"language\": \"english\", \"confirmed\": 1, \"ZK_GDPR\": 1, \"education_hints\": 1, "
                "\"education_description\": 1}\n");
}

void CpuRows(std::vector<Row>& rows) {
    Display display;
    if (!display.Ready()) {
        rows.push_back({"CPU idle in a window", "no display", "", "", "<= 2 %"});
        return;
    }
    std::string dir = TempFolder("cpu");
    Started bare = Start({PQ_BARE_BINARY, "idle"});
    double bareCpu = IdleCpu(bare.pid, 1);
    kill(bare.pid, SIGTERM);
    Wait(bare.pid);
    const std::string toBrowser = "tap Canvas/Buttons/Play\nwait 1\n";
    struct Screen {
        const char* name;
        std::string script;
        double settle;
        bool still = true;
    } screens[] = {
        // Play breathes three times after the last touch (the first 15 s), then the menu rests.
        {"menu while Play breathes", "wait 10\n", 3, false},
        {"menu", "wait 22\n", 15},
        {"browser", toBrowser + "wait 10\n", 4},
        {"level", toBrowser + "tap Content/Group World\nwait 1\ntap Content/flags\nwait 10\n", 5},
    };
    for (const Screen& s : screens) {
        const std::string name = "screen" + std::to_string(&s - screens);
        std::string script = WriteScript(dir, name + ".txt", s.script);
        // A returning player: the first start's language and consent questions
        // would stand over the screen and keep the taps from reaching it.
        const std::string data = dir + "/" + name;
        ReturningPlayer(data);
        Started game = Start({PQ_GAME_BINARY, "--script", script, "--data-dir", data});
        double cpu = IdleCpu(game.pid, s.settle);
        Wait(game.pid);
        rows.push_back({std::string("CPU, ") + s.name + (s.still ? " still" : "") + " in a window, 5 s",
                        Fixed(cpu, 2, " %"), Fixed(bareCpu, 2, " %"), "", s.still ? "<= 2 %" : "-"});
    }
    fs::remove_all(dir);
}

// Whole runs of the game and of the bare program, alternating; medians and the
// median of the pairwise ratios. A first start shows the language and consent
// questions fading in over the menu (every run: the quit script answers none);
// a returning player's start shows the menu alone.
void StartRow(std::vector<Row>& rows, bool window, bool returning) {
    const std::string name = std::string("Exec to first frame, ") + (window ? "window" : "headless") +
                             (returning ? ", returning player" : ", first start");
    std::unique_ptr<Display> display;
    if (window) {
        display = std::make_unique<Display>();
        if (!display->Ready()) {
            rows.push_back({name, "no display", "", "", "<= 1.5 x"});
            return;
        }
    }
    std::string dir = TempFolder(window ? "start-window" : "start-headless");
    std::string quit = WriteScript(dir, "quit.txt", "quit\n");
    if (returning) ReturningPlayer(dir + "/data");
    std::vector<std::string> game{PQ_GAME_BINARY, "--script", quit, "--data-dir", dir + "/data"};
    if (!window) game.insert(game.begin() + 1, "--headless");
    const std::string assets = PQ_ASSETS_DIR;
    std::vector<std::string> bare{PQ_BARE_BINARY, "start", window ? "--window" : "--headless",
                                  assets + "/fonts/DejaVuSans.ttf", assets + "/Resources/flags/1.png"};
    // One run each first: the data folder is made, the files are in the cache.
    TimeRun(game);
    TimeRun(bare);
    std::vector<double> ours, base, ratios;
    for (int i = 0; i < 15; ++i) {
        double a = TimeRun(game), b = TimeRun(bare);
        if (a <= 0 || b <= 0) continue;
        ours.push_back(a * 1e3);
        base.push_back(b * 1e3);
        ratios.push_back(a / b);
    }
    rows.push_back({name, Fixed(Median(ours), 1, " ms"), Fixed(Median(base), 1, " ms"), Fixed(Median(ratios), 2, " x"),
                    "<= 1.5 x"});
    fs::remove_all(dir);
}

Values Child(const char* name) { return RunForValues({Self(), "--child", name}); }

void FrameRows(std::vector<Row>& rows) {
    Values v = Child("frames");
    for (const char* screen : {"menu", "browser", "level"}) {
        std::string s = screen;
        rows.push_back({"Frame, " + s + ", headless 1080x1920", Fixed(v[s + "_ms"], 2, " ms"),
                        Fixed(v[s + "_bare_ms"], 2, " ms"), Fixed(v[s + "_ratio"], 2, " x"), "<= 8 ms, <= 1.3 x"});
    }
}

void MemoryRows(std::vector<Row>& rows) {
    Values levels = Child("levels");
    rows.push_back({"Memory, 100 levels minus 14 levels", Fixed(levels["after100_mb"] - levels["after14_mb"], 1, " MB"),
                    Fixed(levels["after14_mb"], 1, " MB at 14"), "", "<= 5 MB"});
    Values browser = Child("browser");
    rows.push_back({"Browser of 1,000: first frame after Play", Fixed(browser["first_frame_ms"], 1, " ms"), "", "",
                    "<= 100 ms"});
    rows.push_back({"Browser of 1,000: a step while it sits still", Fixed(browser["still_step_ms"], 2, " ms"), "", "", ""});
    rows.push_back({"Browser of 1,000: pictures on screen / near it in", Fixed(browser["pictures_ms"], 1, " ms"),
                    Fixed(browser["near_pictures_ms"], 1, " ms near"), "", ""});
    rows.push_back({"Browser of 1,000: peak memory", Fixed(browser["peak_mb"], 1, " MB"),
                    Fixed(browser["before_play_mb"], 1, " MB before Play"), "", "<= 150 MB"});
    Values gallery = Child("gallery");
    rows.push_back({"Gallery walk of 60: after closing minus before",
                    Fixed(gallery["after_mb"] - gallery["before_mb"], 1, " MB"),
                    Fixed(gallery["before_mb"], 1, " MB before"), gallery["walked"] > 0 ? "" : "(gallery did not open)",
                    "within 10 MB"});
}

void Print(const std::vector<Row>& rows) {
    const char* head[5] = {"figure", "project", "baseline", "ratio", "goal"};
    std::size_t width[5];
    for (int i = 0; i < 5; ++i) width[i] = std::strlen(head[i]);
    auto cells = [](const Row& r) { return std::vector<const std::string*>{&r.figure, &r.project, &r.baseline, &r.ratio, &r.goal}; };
    for (const Row& r : rows) {
        auto c = cells(r);
        for (int i = 0; i < 5; ++i) width[i] = std::max(width[i], c[i]->size());
    }
    auto line = [&](const std::vector<std::string>& c) {
        for (int i = 0; i < 5; ++i) std::printf("%-*s%s", static_cast<int>(width[i]), c[i].c_str(), i < 4 ? " | " : "\n");
    };
    line({head[0], head[1], head[2], head[3], head[4]});
    line({std::string(width[0], '-'), std::string(width[1], '-'), std::string(width[2], '-'),
          std::string(width[3], '-'), std::string(width[4], '-')});
    for (const Row& r : rows) line({r.figure, r.project, r.baseline, r.ratio, r.goal});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0) {
        std::string name = argv[2];
        Values v = name == "frames"    ? MeasureFrames()
                   : name == "levels"  ? MeasureLevels()
                   : name == "browser" ? MeasureBigBrowser()
                   : name == "gallery" ? MeasureGallery()
                                       : PromoChild(name);
        for (const auto& [key, value] : v) std::printf("%s %.6f\n", key.c_str(), value);
        return v.empty() ? 1 : 0;
    }
    std::vector<Row> rows;
    FrameRows(rows);
    for (bool window : {false, true})
        for (bool returning : {false, true}) StartRow(rows, window, returning);
    CpuRows(rows);
    MemoryRows(rows);
    for (const auto& r : PromoRows()) rows.push_back({r[0], r[1], r[2], r[3], r[4]});
    Print(rows);
    return 0;
}
