// Prints what a player waits for, each figure next to its baseline and goal:
// idle CPU in a window on every screen a player can leave still, whole frames
// of every mode at two screen sizes, exec to the first frame (wall and CPU
// time), memory over many levels, a big browser and a long gallery.
//
//   figures [GROUP...]     the whole table, or only some of its groups:
//                          frames, start, idle, memory, promo
//   figures --child NAME [WxH]   one in-game measurement (run by the table, a process each)

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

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

// Share of one core the running process uses over `seconds`, after settle seconds.
double IdleCpu(pid_t pid, double settle, double seconds = 5) {
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    double before = CpuSeconds(pid);
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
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

// A copy of the sample build for the window figures: every category open, an
// interstitial after every level, and both ad cards twelve seconds long, so
// their countdowns can be measured; the win popup's fireworks (which go on as
// long as it is open) off unless asked for, so the popups can be seen still.
std::string AdsBuild(const std::string& dir, bool fireworks) {
    const std::string build = dir + (fireworks ? "/build-fireworks" : "/build");
    fs::copy(PQ_ASSETS_DIR, build, fs::copy_options::recursive);
    std::ifstream in(build + "/settings.json");
    nlohmann::ordered_json settings = nlohmann::ordered_json::parse(in, nullptr, false);
    in.close();
    if (settings.is_discarded()) return "";
    settings["unlockedAtStart"] = 7;
    settings["disableFireworks"] = !fireworks;
    auto& ads = settings["AdsIapSettings"];
    ads["showAdAfterLevel"] = 1;
    ads["delayBetweenAds"] = "00:00:00";
    ads["adNetworkVideoSeconds"] = 12;
    ads["adNetworkInterstitialCloseSeconds"] = 12;
    std::ofstream(build + "/settings.json") << settings.dump(1);
    return build;
}

void CpuRows(std::vector<Row>& rows) {
    Display display;
    if (!display.Ready()) {
        rows.push_back({"CPU idle in a window", "no display", "", "", "<= 2 %"});
        return;
    }
    std::string dir = TempFolder("cpu");
    const std::string build = AdsBuild(dir, false);
    const std::string withFireworks = AdsBuild(dir, true);
    Started bare = Start({PQ_BARE_BINARY, "idle"});
    double bareCpu = IdleCpu(bare.pid, 1);
    kill(bare.pid, SIGTERM);
    Wait(bare.pid);
    const std::string toBrowser = "tap Canvas/Buttons/Play\nwait 1\n";
    auto level = [&](const char* group, const char* category) {
        return toBrowser + "tap Content/Group " + group + "\nwait 1\ntap Content/" + category + "\nwait 2\n";
    };
    const std::string flags = level("World", "flags");
    const std::string won = flags + "type france\nwait 3\n";
    struct Screen {
        std::string name;
        std::string script;
        double settle;
        bool still = true;
        double seconds = 5;
        // A first start: no language chosen yet, so the language list is open.
        bool firstStart = false;
        bool fireworks = false;
    };
    const std::vector<Screen> screens = {
        // Play breathes three times after the last touch (the first 15 s), then the menu rests.
        {"menu while Play breathes", "wait 10\n", 3, false},
        {"menu", "wait 22\n", 15},
        {"language list of a first start", "wait 10\n", 4, true, 5, true},
        {"browser", toBrowser + "wait 10\n", 4},
        {"level of picture", flags + "wait 10\n", 7},
        {"level of pixels", level("Brain teasers", "fruit_food") + "wait 10\n", 7},
        {"level of scratch", level("Brain teasers", "animals") + "wait 10\n", 7},
        {"level of planks", level("World", "vehicles") + "wait 10\n", 7},
        {"level of riddle", level("Brain teasers", "riddles") + "wait 10\n", 7},
        {"level of choose an answer", level("World", "flags_quiz") + "wait 10\n", 7},
        {"level of four pictures", level("Brain teasers", "four_pictures") + "wait 10\n", 7},
        {"hints popup", flags + "tap HintsButton\nwait 10\n", 9},
        {"in-level menu", flags + "key escape\nwait 10\n", 9},
        {"win popup (fireworks off)", won + "wait 10\n", 13},
        {"win popup with its fireworks going", won + "wait 10\n", 13, false, 5, false, true},
        {"description popup", won + "tap Main/WinPopup/Buttons/DescriptionButton\nwait 10\n", 15},
        {"rewarded card counting down", won + "tap Main/WinPopup/Buttons/MultiplyCoins\nwait 14\n", 13.5, true, 5},
        {"rewarded card after its payout", won + "tap Main/WinPopup/Buttons/MultiplyCoins\nwait 22\n", 26, true, 4},
        {"interstitial waiting for its close", won + "tap Main/WinPopup/Buttons/Continue\nwait 14\n", 13.5, true, 5},
        {"interstitial with its close shown", won + "tap Main/WinPopup/Buttons/Continue\nwait 22\n", 26, true, 4},
    };
    for (const Screen& s : screens) {
        const std::string name = "screen" + std::to_string(&s - screens.data());
        std::string script = WriteScript(dir, name + ".txt", s.script);
        // A returning player: the first start's language and consent questions
        // would stand over the screen and keep the taps from reaching it.
        const std::string data = dir + "/" + name;
        if (s.firstStart) fs::create_directories(data);
        else ReturningPlayer(data);
        Started game = Start({PQ_GAME_BINARY, "--script", script, "--data-dir", data, "--assets",
                              s.fireworks ? withFireworks : build});
        double cpu = IdleCpu(game.pid, s.settle, s.seconds);
        const int code = Wait(game.pid);
        rows.push_back({"CPU, " + s.name + (s.still ? " still" : "") + " in a window, " + Fixed(s.seconds, 0) + " s",
                        code == 0 ? Fixed(cpu, 2, " %") : "script failed", Fixed(bareCpu, 2, " %"), "",
                        s.still ? "<= 2 %" : "-"});
    }
    fs::remove_all(dir);
}

// When a run's frame came, from its start, and the CPU time it used until
// then: both from its own "frame presented at S cpu S" line. Negative when
// the run failed or printed none.
struct FirstFrame {
    double wall = -1;
    double cpu = -1;
};

FirstFrame TimeFirstFrame(const std::vector<std::string>& argv) {
    const double begin =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    Started s = Start(argv, {}, true);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(s.output, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(s.output);
    const int code = Wait(s.pid);
    FirstFrame f;
    const std::size_t at = text.find("frame presented at ");
    double when = 0, cpu = 0;
    if (code == 0 && at != std::string::npos &&
        std::sscanf(text.c_str() + at, "frame presented at %lf cpu %lf", &when, &cpu) == 2) {
        f.wall = when - begin;
        f.cpu = cpu;
    }
    return f;
}

// Whole runs of the game and of the bare program, alternating, each timed from
// exec to its first frame on the screen; medians and the medians of the
// pairwise ratios, in wall time and in CPU time. Every run of the game gets a
// new data folder: a first start shows the language and consent questions
// fading in over the menu; a returning player's start shows the menu alone.
void StartRow(std::vector<Row>& rows, bool window, bool returning) {
    const std::string name = std::string("Exec to first frame, ") + (window ? "window" : "headless") +
                             (returning ? ", returning player" : ", first start");
    const char* goal = "<= 1.2 x wall, <= 1.5 x CPU";
    std::unique_ptr<Display> display;
    if (window) {
        display = std::make_unique<Display>();
        if (!display->Ready()) {
            rows.push_back({name, "no display", "", "", goal});
            return;
        }
    }
    std::string dir = TempFolder(window ? "start-window" : "start-headless");
    std::string script = WriteScript(dir, "frame.txt", "frame\nquit\n");
    const std::string assets = PQ_ASSETS_DIR;
    std::vector<std::string> bare{PQ_BARE_BINARY, "start", window ? "--window" : "--headless",
                                  assets + "/fonts/DejaVuSans.ttf", assets + "/Resources/flags/1.png"};
    auto game = [&](int run) {
        const std::string data = dir + "/data" + std::to_string(run);
        fs::remove_all(data);
        if (returning) ReturningPlayer(data);
        std::vector<std::string> argv{PQ_GAME_BINARY, "--script", script, "--data-dir", data};
        if (!window) argv.insert(argv.begin() + 1, "--headless");
        return argv;
    };
    // One run each first: the files are in the system's cache.
    TimeFirstFrame(game(0));
    TimeFirstFrame(bare);
    std::vector<double> ours, base, ourCpu, baseCpu, ratios, cpuRatios;
    for (int i = 1; i <= 15; ++i) {
        FirstFrame a = TimeFirstFrame(game(i)), b = TimeFirstFrame(bare);
        if (a.wall <= 0 || b.wall <= 0 || a.cpu <= 0 || b.cpu <= 0) continue;
        ours.push_back(a.wall * 1e3);
        base.push_back(b.wall * 1e3);
        ourCpu.push_back(a.cpu * 1e3);
        baseCpu.push_back(b.cpu * 1e3);
        ratios.push_back(a.wall / b.wall);
        cpuRatios.push_back(a.cpu / b.cpu);
    }
    if (ours.empty()) {
        rows.push_back({name, "no run printed its frame", "", "", goal});
    } else {
        rows.push_back({name, Fixed(Median(ours), 1, " ms, CPU ") + Fixed(Median(ourCpu), 1, " ms"),
                        Fixed(Median(base), 1, " ms, CPU ") + Fixed(Median(baseCpu), 1, " ms"),
                        Fixed(Median(ratios), 2, " x wall, ") + Fixed(Median(cpuRatios), 2, " x CPU"), goal});
    }
    fs::remove_all(dir);
}

Values Child(const char* name, const std::string& size = "") {
    std::vector<std::string> argv{Self(), "--child", name};
    if (!size.empty()) argv.push_back(size);
    return RunForValues(argv);
}

// The bare program's frame: one full-screen picture drawn on the same renderer.
double BareFrameMs(const std::string& size) {
    Values v = RunForValues({PQ_BARE_BINARY, "frame", size, std::string(PQ_ASSETS_DIR) + "/Resources/flags/1.png"});
    return v.count("frame_ms") ? v["frame_ms"] : -1;
}

void FrameRows(std::vector<Row>& rows) {
    const std::pair<const char*, const char*> screens[] = {
        {"menu", "menu"},
        {"browser", "browser"},
        {"mode0", "level of picture"},
        {"mode1", "level of pixels"},
        {"mode2", "level of scratch"},
        {"scratch", "scratching"},
        {"mode3", "level of planks"},
        {"crosshair", "the moving crosshair"},
        {"mode4", "level of riddle"},
        {"mode5", "level of choose an answer"},
        {"mode6", "level of four pictures"},
    };
    for (const char* size : {"1080x1920", "1536x2048"}) {
        Values v = Child("frames", size);
        const double bare = BareFrameMs(size);
        for (const auto& [key, label] : screens) {
            const std::string k = key;
            if (!v.count(k + "_ms")) {
                rows.push_back({std::string("Frame, ") + label + ", " + size, "not measured", "", "", "<= 4 ms"});
                continue;
            }
            rows.push_back({std::string("Frame, ") + label + ", " + size,
                            Fixed(v[k + "_ms"], 2, " ms (p95 ") + Fixed(v[k + "_p95_ms"], 2, " ms)"),
                            Fixed(bare, 2, " ms bare"), bare > 0 ? Fixed(v[k + "_ms"] / bare, 2, " x") : "",
                            "<= 4 ms"});
        }
    }
}

void MemoryRows(std::vector<Row>& rows) {
    Values levels = Child("levels");
    rows.push_back({"Memory, 100 levels minus 14 levels", Fixed(levels["after100_mb"] - levels["after14_mb"], 1, " MB"),
                    Fixed(levels["after14_mb"], 1, " MB at 14"), "", "<= 5 MB"});
    for (int count : {1000, 5000}) {
        const std::string n = count == 1000 ? "1,000" : "5,000";
        Values browser = Child("browser", std::to_string(count));
        rows.push_back({"Browser of " + n + ": first frame after Play", Fixed(browser["first_frame_ms"], 1, " ms"), "",
                        "", count == 5000 ? "<= 50 ms" : "<= 100 ms"});
        rows.push_back({"Browser of " + n + ": a step while it sits still", Fixed(browser["still_step_ms"], 2, " ms"), "",
                        "", ""});
        rows.push_back({"Browser of " + n + ": pictures on screen / near it in", Fixed(browser["pictures_ms"], 1, " ms"),
                        Fixed(browser["near_pictures_ms"], 1, " ms near"), "", ""});
        rows.push_back({"Browser of " + n + ": peak memory", Fixed(browser["peak_mb"], 1, " MB"),
                        Fixed(browser["before_play_mb"], 1, " MB before Play"), "",
                        count == 5000 ? "<= 100 MB" : "<= 150 MB"});
    }
    Values gallery = Child("gallery");
    const std::string opened = gallery["walked"] > 0 ? "" : "(gallery did not open)";
    rows.push_back({"Gallery walk of 100: peak during the walk minus before",
                    Fixed(gallery["peak_mb"] - gallery["before_mb"], 1, " MB"),
                    Fixed(gallery["before_mb"], 1, " MB before"), opened, "within 20 MB"});
    rows.push_back({"Gallery walk of 100: after closing minus before",
                    Fixed(gallery["after_mb"] - gallery["before_mb"], 1, " MB"),
                    Fixed(gallery["before_mb"], 1, " MB before"), opened, "within 10 MB"});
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
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--child") == 0) {
        std::string name = argv[2];
        const std::string arg = argc == 4 ? argv[3] : "";
        int width = 1080, height = 1920;
        if (name == "frames" && std::sscanf(arg.c_str(), "%dx%d", &width, &height) != 2) return 1;
        Values v = name == "frames"    ? MeasureFrames(width, height)
                   : name == "levels"  ? MeasureLevels()
                   : name == "browser" ? MeasureBigBrowser(std::clamp(std::atoi(arg.c_str()), 1, 20000))
                   : name == "gallery" ? MeasureGallery()
                                       : PromoChild(name);
        for (const auto& [key, value] : v) std::printf("%s %.6f\n", key.c_str(), value);
        return v.empty() ? 1 : 0;
    }
    const std::vector<std::string> groups(argv + 1, argv + argc);
    for (const std::string& g : groups)
        if (g != "frames" && g != "start" && g != "idle" && g != "memory" && g != "promo") {
            std::fprintf(stderr, "figures: no group '%s' (frames, start, idle, memory, promo)\n", g.c_str());
            return 2;
        }
    auto wanted = [&groups](const char* g) { return groups.empty() || std::find(groups.begin(), groups.end(), g) != groups.end(); };
    std::vector<Row> rows;
    if (wanted("frames")) FrameRows(rows);
    if (wanted("start"))
        for (bool window : {false, true})
            for (bool returning : {false, true}) StartRow(rows, window, returning);
    if (wanted("idle")) CpuRows(rows);
    if (wanted("memory")) MemoryRows(rows);
    if (wanted("promo"))
        for (const auto& r : PromoRows()) rows.push_back({r[0], r[1], r[2], r[3], r[4]});
    Print(rows);
    return 0;
}
