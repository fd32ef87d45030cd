#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <optional>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/TempFolder.h"
#include "app/CommandLine.h"
#include "app/ScriptRunner.h"
#include "app/testing/Driver.h"
#include "engine/core/Vector.h"

namespace {
struct Result {
    int code;
    std::string output;
};

// Runs the real binary headless in a fresh folder (its data folder and working
// folder), with stdout and stderr together. The folder is left for the test to read.
Result RunGame(const std::string& script, const std::filesystem::path& folder) {
    testing_support::RemoveFolder(folder);
    std::filesystem::create_directories(folder);
    // A returning player: the language was chosen and the consent confirmed on an earlier start.
    std::ofstream(folder / "prefs.json") << R"({"language":"english","confirmed":1})";
    std::string cmd = "cd " + folder.string() + " && " + std::string(PQ_BINARY) + " --headless --seed 1 --data-dir " +
                      folder.string() + " --script " +
                      (script.front() == '/' ? script : std::string(PQ_FIXTURES_DIR) + "/scripts/" + script) + " 2>&1";
    Result r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::filesystem::path Folder(const char* name) {
    // The process id keeps test processes running at the same time out of each other's folders.
    return std::filesystem::temp_directory_path() / (std::string("pq-script-") + name + "-" + std::to_string(getpid()));
}
}  // namespace

TEST(ScriptRunner, AGoodScriptPlaysToQuitAndExitsZero) {
    auto folder = Folder("good");
    Result r = RunGame("menu_play.txt", folder);
    EXPECT_EQ(r.code, 0) << r.output;
    // The group's card only exists once Play has opened the browser.
    EXPECT_EQ(r.output.find("no active object"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("NeverReached"), std::string::npos) << "nothing runs after quit";
    // The offscreen screen can be captured: a PNG lands next to where the game ran.
    std::ifstream shot(folder / "shot.png", std::ios::binary);
    char magic[4] = {};
    shot.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << r.output;
    testing_support::RemoveFolder(folder);
}

TEST(ScriptRunner, ABadLineIsAnErrorNamingFileAndLine) {
    auto folder = Folder("bad");
    Result r = RunGame("bad_line.txt", folder);
    testing_support::RemoveFolder(folder);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("bad_line.txt:3: tapat: \"nine-sixty\" is not a number"), std::string::npos) << r.output;
}

// tapat counts X from the left edge and Y from the bottom edge of the screen,
// as the game's own screen positions do (stored scripts rely on it): the Play
// button's centre, as the game reports it, opens the browser; the same point
// counted from the top does not.
TEST(ScriptRunner, TapAtCountsYFromTheBottom) {
    std::optional<engine::Vector2> play;
    {
        app::Driver driver;
        ASSERT_TRUE(driver.Booted()) << driver.BootError();
        driver.Seconds(1);
        play = driver.ScreenCentre("Canvas/Buttons/Play");
    }
    ASSERT_TRUE(play);
    ASSERT_GT(std::abs(play->y - (1920 - play->y)), 100.0f) << "the button is not in the middle";
    const std::filesystem::path scripts = Folder("tapat-scripts");
    std::filesystem::create_directories(scripts);
    for (const auto& [y, opens] : {std::pair{play->y, true}, std::pair{1920 - play->y, false}}) {
        const std::string name = opens ? "from_bottom.txt" : "from_top.txt";
        std::ofstream(scripts / name) << "wait 1\ntapat " << play->x << " " << y << "\nwait 0.5\ntap Content/Group World\nquit\n";
        auto folder = Folder("tapat");
        Result r = RunGame((scripts / name).string(), folder);
        testing_support::RemoveFolder(folder);
        EXPECT_EQ(r.code, opens ? 0 : 1) << name << "\n" << r.output;
    }
    testing_support::RemoveFolder(scripts);
    EXPECT_NE(std::string(app::CommandLine::Usage()).find("tapat X Y (device pixels, X from the left, Y from the bottom)"),
              std::string::npos);
}

TEST(ScriptRunner, ATapOnAMissingObjectStopsTheRun) {
    auto folder = Folder("missing");
    Result r = RunGame("missing_object.txt", folder);
    testing_support::RemoveFolder(folder);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("missing_object.txt:2: no active object at Canvas/NoSuchButton"), std::string::npos)
        << r.output;
}

TEST(ScriptRunner, ParsingRejectsEachKindOfMistake) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"jump 1", "s:1: unknown command \"jump\""},
        {"\n\ntap", "s:3: tap needs an argument"},
        {"drag 1 2 3", "s:1: drag takes 4 number(s)"},
        {"wait -1", "s:1: wait needs a time from 0 to 3600 seconds"},
        {"wait 1e30", "s:1: wait needs a time from 0 to 3600 seconds"},
        {"wait inf", "s:1: wait: \"inf\" is not a number"},
        {"wait nan", "s:1: wait: \"nan\" is not a number"},
        {"tapat 1e39 5", "s:1: tapat: \"1e39\" is not a number"},
        {"quit now", "s:1: quit: \"now\" is not a number"},
    };
    for (const Case& c : cases) {
        app::ScriptRunner runner;
        std::string error;
        EXPECT_FALSE(runner.Parse(c.text, "s", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    app::ScriptRunner runner;
    std::string error;
    ASSERT_TRUE(runner.Parse("  # comment\n\ntype two words \ntap Canvas/A B\n", "s", error)) << error;
    ASSERT_EQ(runner.Commands().size(), 2u);
    EXPECT_EQ(runner.Commands()[0].args[0], "two words");
    EXPECT_EQ(runner.Commands()[1].args[0], "Canvas/A B");
    EXPECT_EQ(runner.Commands()[1].line, 4);
}

// Nothing is set up for a run that cannot open its window: no data folder, no log.
TEST(CommandLine, NoDisplayGivesTheHeadlessHint) {
    auto folder = Folder("nodisplay");
    testing_support::RemoveFolder(folder);
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(PQ_BINARY) + " --data-dir " + folder.string() +
                      " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 512> buf{};
    std::string out;
    while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("--headless --script FILE"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "one line";
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// "frame" steps until a frame is on the screen and says when it came and how
// much CPU time the process had used by then, for start-up figures.
TEST(ScriptRunner, FrameTellsWhenTheFirstFrameWasPresented) {
    auto folder = Folder("frame");
    Result r = RunGame("first_frame.txt", folder);
    EXPECT_EQ(r.code, 0) << r.output;
    const std::size_t at = r.output.find("frame presented at ");
    ASSERT_NE(at, std::string::npos) << r.output;
    double when = 0, cpu = 0;
    ASSERT_EQ(std::sscanf(r.output.c_str() + at, "frame presented at %lf cpu %lf", &when, &cpu), 2) << r.output;
    EXPECT_GT(when, 0);
    EXPECT_GT(cpu, 0);
    EXPECT_EQ(r.output.find("frame presented at ", at + 1), std::string::npos) << "one frame, one line";
    testing_support::RemoveFolder(folder);
}
