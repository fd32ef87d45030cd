#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../support/TempFolder.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"

namespace fs = std::filesystem;
using engine::Color32;
using engine::Texture2D;

namespace {

// Runs a shell command and returns what it printed.
std::string Output(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

bool Have(const char* program) { return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0; }

bool WaitFor(const std::function<bool()>& ready, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

bool LoadPng(const fs::path& file, Texture2D& out) {
    std::string bytes;
    return engine::AtomicFile::Read(file.string(), bytes) && out.LoadImage(bytes);
}

// Starts a program in the background with the environment prefix; returns its pid.
pid_t Spawn(const std::string& command) {
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Ends a spawned program that is still running when the test returns early
// (a failed assertion), so no game outlives its test.
struct EndsWithTheTest {
    pid_t pid;
    ~EndsWithTheTest() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// A private X server for the test, on a display number nobody uses.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int n = 90 + getpid() % 50; n < 400; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            pid = Spawn("Xvfb :" + std::to_string(n) + " -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1");
            if (WaitFor([&] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); }, 10)) {
                name = ":" + std::to_string(n);
                return;
            }
            Stop();
        }
    }
    ~VirtualDisplay() { Stop(); }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }

    std::string name;
    pid_t pid = -1;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pq-window-" + std::to_string(getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        testing_support::RemoveFolder(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { testing_support::RemoveFolder(dir); }

    fs::path dir;
};

}  // namespace

TEST_F(WindowTest, WithoutADisplayTheProgramSaysHowToRunHeadless) {
    std::string out = Output("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(PQ_BINARY) + " --data-dir " +
                             dir.string() + " 2>&1; echo \"exit=$?\"");
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    EXPECT_NE(out.find("exit=1"), std::string::npos) << out;
    // One line of advice, then the exit code this test printed.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
}

TEST_F(WindowTest, HeadlessScriptScreenshotIsTheDeviceScreen) {
    std::ofstream(dir / "script.txt") << "wait 0.2\nscreenshot " << (dir / "shot.png").string() << "\nquit\n";
    std::string cmd = std::string(PQ_BINARY) + " --headless --screen 720x1280 --data-dir " + (dir / "data").string() +
                      " --script " + (dir / "script.txt").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Texture2D shot;
    ASSERT_TRUE(LoadPng(dir / "shot.png", shot));
    EXPECT_EQ(shot.width(), 720);
    EXPECT_EQ(shot.height(), 1280);
    // Something is drawn: the screen is not one colour.
    Color32 first = shot.GetPixel32(0, 0);
    int other = 0;
    for (Color32 c : shot.GetPixels32()) other += !(c == first);
    EXPECT_GT(other, 1000);
}

TEST_F(WindowTest, TheRealWindowShowsTheGameAndAnswersAClick) {
    if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/deps.sh test installs them)";
    VirtualDisplay display;
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";

    // The game runs in its window; the script takes a picture before and after the click.
    fs::path before = dir / "before.png", after = dir / "after.png";
    fs::path still = dir / "still.png";
    // The click comes from this test once the second picture exists; the game
    // waits long enough for it that a busy machine's slow start of xdotool does
    // not leave the click behind the last picture.
    std::ofstream(dir / "script.txt") << "wait 1\nscreenshot " << before.string() << "\nwait 0.5\nscreenshot "
                                      << still.string() << "\nwait 12\nscreenshot " << after.string() << "\nquit\n";
    // A returning player: the language was chosen and the consent confirmed on an earlier start.
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json") << R"({"language":"english","confirmed":1})";
    // Leak checks belong to the other tests: X11 and D-Bus keep allocations the
    // sanitizer cannot trace through, which says nothing about the game.
    // Without a session bus the window's libraries would start one: a fork
    // that, under the sanitizer's allocator and beside the game's start-up
    // threads, can hang the child and with it the game. A desktop has its bus.
    pid_t game = Spawn("env ASAN_OPTIONS=detect_leaks=0 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent DISPLAY=" +
                       display.name + " " + PQ_BINARY + " --data-dir " + (dir / "data").string() +
                       " --script " + (dir / "script.txt").string() + " > " + (dir / "log.txt").string() + " 2>&1");
    const EndsWithTheTest gameEnds{game};
    ASSERT_TRUE(WaitFor([&] { return fs::exists(still); }, 30)) << "no first screenshots";

    std::string env = "DISPLAY=" + display.name + " ";
    std::string window = Output(env + "xdotool search --name 'Picture Quiz' | head -n 1");
    ASSERT_FALSE(window.empty());
    window.erase(window.find_last_not_of("\n") + 1);
    std::istringstream geometry(Output(env + "xdotool getwindowgeometry --shell " + window));
    int width = 0, height = 0;
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
    }
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // The window keeps the device screen's shape (9:16) inside the display.
    EXPECT_NEAR(static_cast<double>(width) / height, 1080.0 / 1920.0, 0.01);
    EXPECT_LE(height, 1024);

    // The menu's Play button is centred, 60 canvas units below the middle of the
    // screen (the short side is 730 units).
    int x = width / 2, y = static_cast<int>(height * (0.5 + 60.0 * 1080 / 730 / 1920));
    std::system((env + "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                 " click 1").c_str());

    // The whole display: the window's content surrounded by black.
    fs::path root = dir / "root.png";
    if (Have("import")) {
        std::system((env + "import -window root " + root.string() + " 2>/dev/null").c_str());
        Texture2D screen;
        if (LoadPng(root, screen)) {
            EXPECT_EQ(screen.GetPixel32(2, 2), (Color32{0, 0, 0, 255}));
            Color32 middle = screen.GetPixel32(640, 512);
            EXPECT_FALSE(middle.r == 0 && middle.g == 0 && middle.b == 0);
        }
    }

    int status = -1;
    ASSERT_TRUE(WaitFor([&] { return waitpid(game, &status, WNOHANG) == game; }, 60)) << "the game did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Texture2D a, s, b;
    ASSERT_TRUE(LoadPng(before, a));
    ASSERT_TRUE(LoadPng(still, s));
    ASSERT_TRUE(LoadPng(after, b));
    EXPECT_EQ(a.width(), 1080);
    EXPECT_EQ(a.height(), 1920);
    // The click opened another screen: far more changed than the menu's own
    // movement changes in the same time.
    auto changed = [](const Texture2D& p, const Texture2D& q) {
        int n = 0;
        std::vector<Color32> x = p.GetPixels32(), y = q.GetPixels32();
        for (size_t i = 0; i < x.size() && i < y.size(); ++i)
            n += std::abs(x[i].r - y[i].r) + std::abs(x[i].g - y[i].g) + std::abs(x[i].b - y[i].b) > 30;
        return static_cast<double>(n) / x.size();
    };
    EXPECT_GT(changed(a, b), 0.2);
    EXPECT_LT(changed(a, s), 0.1);
    std::string log;
    engine::AtomicFile::Read((dir / "log.txt").string(), log);
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}
