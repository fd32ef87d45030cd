#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "../support/TempFolder.h"
#include "engine/io/Json.h"

namespace {

// What autoplay reaches on the sample build: the default-mode categories it
// can open before the first category of a mode that cannot be played yet.
// Each mode that becomes playable raises the first number.
constexpr int sampleTasksSolved = 98;
constexpr int sampleTasks = 98;

struct Outcome {
    int code;
    std::string output;
};

// The last line of the output.
std::string LastLine(const std::string& output) {
    std::string text = output.substr(0, output.find_last_not_of('\n') + 1);
    return text.substr(text.rfind('\n') + 1);
}

// Runs the game's autoplay command in its own process.
Outcome Autoplay(const std::string& assets, const std::string& dataDir, const std::string& extra) {
    std::string command =
        std::string(PQ_BINARY) + " autoplay --assets " + assets + " --data-dir " + dataDir + " " + extra + " 2>&1";
    Outcome run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The menu fixture pack, copied with the group icon it lacks, so the only
// fault left in it is the missing second picture of numbers.
class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        folder = (fs::temp_directory_path() / ("pq-autoplay-" + std::to_string(::getpid()))).string();
        testing_support::RemoveFolder(folder);
        fs::create_directories(folder);
        assets = folder + "/assets";
        dataDir = folder + "/data";
        fs::copy(std::string(PQ_FIXTURES_DIR) + "/menu", assets, fs::copy_options::recursive);
        fs::copy_file(assets + "/Resources/Icons/a.png", assets + "/Resources/Icons/missing.png");
    }
    void TearDown() override { testing_support::RemoveFolder(folder); }
    Outcome Play(const std::string& extra) { return Autoplay(assets, dataDir, extra); }

    // Edits a JSON file of the pack (a path below the assets folder).
    void EditJson(const std::string& path, const std::function<void(engine::Json&)>& edit) {
        const std::string file = assets + "/" + path;
        engine::Json json;
        {
            std::ifstream in(file);
            json = engine::Json::parse(in);
        }
        edit(json);
        std::ofstream(file) << engine::DumpPretty(json);
    }
    void EditContent(const std::function<void(engine::Json&)>& edit) { EditJson("StreamingAssets/english.json", edit); }

    // Every task playable: numbers gets its second picture, the riddle is played on the letter board.
    void MakeEveryTaskPlayable() {
        namespace fs = std::filesystem;
        fs::copy_file(assets + "/Resources/numbers/1.png", assets + "/Resources/numbers/2.png");
        fs::copy_file(assets + "/Resources/shapes/1.png", assets + "/Resources/riddles/1.png");
        EditContent([](engine::Json& j) {
            for (auto& category : j["tasksData"])
                if (category["name"] == "riddles") category["gameType"] = 0;
        });
    }

    std::string folder, assets, dataDir;
};

// Every run that opens a level also watches one video of the rewarded-coins
// button: 200 coins (the default reward) on top of the tasks' own.
TEST_F(AutoplayTest, ProgressAndCoinsCarryOverToTheNextStart) {
    Outcome first = Play("--category colors");
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_NE(first.output.find("colors: 2 tasks solved (2/2), coins 400 -> 650"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("ads shown: banner 0, interstitial 0, rewarded 1; coins from the rewarded-coins "
                                "button 200"),
              std::string::npos)
        << first.output;

    // Shapes opens only because the first run's progress was kept (and a
    // cooldown the first run left is waited out).
    Outcome second = Play("--category shapes");
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("shapes: 1 tasks solved (1/1), coins 650 -> 870"), std::string::npos)
        << second.output;

    Outcome third = Play("--category colors");
    ASSERT_EQ(third.code, 0) << third.output;
    EXPECT_NE(third.output.find("colors: already completed (2/2)"), std::string::npos) << third.output;
    EXPECT_NE(third.output.find("0 levels"), std::string::npos);
    EXPECT_NE(third.output.find("coins 870"), std::string::npos) << third.output;
    EXPECT_NE(third.output.find("rewarded 0"), std::string::npos) << "no level, no button: " << third.output;
}

TEST_F(AutoplayTest, AMissingPictureStopsTheRunWithItsName) {
    // colors, then shapes unlock in turn; numbers lacks its second picture.
    Outcome run = Play("");
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("FAILED: missing picture numbers/2"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("shapes: 1 tasks solved"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("not solved: numbers: 1 of 2 tasks, the run stopped in it"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("not solved: riddles: 1 of 1 tasks, the run stopped before it"), std::string::npos)
        << run.output;
    EXPECT_EQ(LastLine(run.output), "autoplay: 4 of 6 tasks solved");
}

TEST_F(AutoplayTest, EveryTaskSolvedPassesTheGate) {
    MakeEveryTaskPlayable();
    Outcome run = Play("");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("riddles: 1 tasks solved (1/1)"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("not solved"), std::string::npos) << run.output;
    EXPECT_EQ(LastLine(run.output), "autoplay: 6 of 6 tasks solved");
}

// The gate agrees with check: an answer check calls a problem (longer than the
// board shows) is not solved, though the run spells it, and with check's
// reason; a broken face of the font list fails the build the same way.
TEST_F(AutoplayTest, ATaskCheckCallsAProblemIsNotSolved) {
    MakeEveryTaskPlayable();
    const std::string answer = "the quick brown fox jumps over the lazy dog";
    EditContent([&](engine::Json& j) {
        for (auto& category : j["tasksData"])
            if (category["name"] == "colors") category["Levels"][1]["rightAnswer"] = answer;
    });
    Outcome run = Play("");
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("not solved: colors, task 2: rightAnswer has 43 characters, more than the 40 the "
                              "letter board shows (as check reports)"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(LastLine(run.output), "autoplay: 5 of 6 tasks solved");

    EditContent([&](engine::Json& j) {
        for (auto& category : j["tasksData"])
            if (category["name"] == "colors") category["Levels"][1]["rightAnswer"] = "blue";
    });
    std::filesystem::create_directories(assets + "/fonts");
    std::ofstream(assets + "/fonts/DejaVuSans.ttf") << "not a font";
    std::filesystem::remove_all(dataDir);
    Outcome broken = Play("");
    EXPECT_EQ(broken.code, 1) << broken.output;
    EXPECT_NE(broken.output.find("not solved: the build: fonts/DejaVuSans.ttf: (font): unreadable font: not a font"),
              std::string::npos)
        << broken.output;
}

// Two faults an author can make: a category without tasks, which must not keep
// the next ones locked, and a group title with a "/", which is text and not a path.
TEST_F(AutoplayTest, AnEmptyCategoryAndASlashInAGroupTitleDoNotStopThePlayer) {
    MakeEveryTaskPlayable();
    EditContent([](engine::Json& j) {
        engine::Json empty = j["tasksData"][0];
        empty["name"] = "empty";
        empty["orderNumber"] = 1;
        empty["Levels"] = engine::Json::array();
        j["tasksData"].insert(j["tasksData"].begin(), empty);
        j["subCategories"][0]["subcategories"].push_back("empty");
        j["subCategories"][1]["localizedTitle"] = "Odd/Even";
    });
    Outcome run = Play("");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("crash"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("numbers: 2 tasks solved (2/2)"), std::string::npos) << run.output;
    EXPECT_EQ(LastLine(run.output), "autoplay: 6 of 6 tasks solved");
}

TEST_F(AutoplayTest, WarningsAreReportedAndFailOnlyWhenStrict) {
    // A build without level colours plays, with a warning at every task.
    EditJson("settings.json", [](engine::Json& j) { j["colors"] = engine::Json::array(); });
    Outcome run = Play("--category colors");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("warning: The build has no level colours (2 times)"), std::string::npos) << run.output;
    EXPECT_EQ(LastLine(run.output), "autoplay: 2 of 2 tasks solved");

    testing_support::RemoveFolder(dataDir);
    Outcome strict = Play("--category colors --strict");
    EXPECT_EQ(strict.code, 1) << strict.output;
    EXPECT_NE(strict.output.find("strict: 1 warning(s) fail the run"), std::string::npos) << strict.output;
    EXPECT_EQ(LastLine(strict.output), "autoplay: 2 of 2 tasks solved");
}

// The sample build is the truth about the game: until every mode plays, some
// of its tasks cannot be solved and autoplay says so with exit status 1.
TEST(AutoplaySampleTest, SampleBuildReachesWhatTheGameCanPlay) {
    namespace fs = std::filesystem;
    const fs::path sample = fs::path(PQ_FIXTURES_DIR) / ".." / ".." / "assets";
    const fs::path data = fs::temp_directory_path() / ("pq-autoplay-sample-" + std::to_string(::getpid()));
    testing_support::RemoveFolder(data);
    Outcome run = Autoplay(sample.string(), data.string(), "");
    testing_support::RemoveFolder(data);
    EXPECT_EQ(LastLine(run.output),
              "autoplay: " + std::to_string(sampleTasksSolved) + " of " + std::to_string(sampleTasks) + " tasks solved")
        << run.output;
    EXPECT_EQ(run.code, sampleTasksSolved == sampleTasks ? 0 : 1) << run.output;
    // The picture modes are played through their presenters: one sharpening,
    // one scratch stroke or one shot per task, then the answer.
    // An interstitial after every 6th task of a category, one video of the rewarded-coins button.
    EXPECT_NE(run.output.find("interstitial 14, rewarded 1; coins from the rewarded-coins button 100"),
              std::string::npos)
        << run.output;
    for (const char* line : {"fruit_food: 14 tasks solved (14/14)", "controls: sharpen 14",
                             "animals: 14 tasks solved (14/14)", "controls: scratch 14",
                             "vehicles: 14 tasks solved (14/14)", "controls: shot 14"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

// A save or preferences file the data folder cannot give back is the data
// folder's fault, not the build's: it is named on its own line and the run
// plays on from the new save the game begins.
TEST_F(AutoplayTest, AnUnreadableDataFileIsReportedAndPlayedOn) {
    for (const char* file : {"saves.json", "prefs.json"}) {
        testing_support::RemoveFolder(dataDir);
        std::filesystem::create_directories(dataDir);
        std::ofstream(dataDir + "/" + file) << "{\"coinsCount\": 12, \"levelsInfo\": [";
        Outcome run = Play("--category colors");
        EXPECT_EQ(run.code, 0) << file << "\n" << run.output;
        EXPECT_NE(run.output.find("\ndata folder: " + dataDir + "/" + file + ": "), std::string::npos)
            << file << "\n" << run.output;
        EXPECT_NE(run.output.find("colors: 2 tasks solved (2/2)"), std::string::npos) << file << "\n" << run.output;
        EXPECT_EQ(LastLine(run.output), "autoplay: 2 of 2 tasks solved") << file;
    }
}

struct BadCall {
    const char* extra;
    int code;
    const char* says;
};

TEST_F(AutoplayTest, AnErrorInTheLogFailsTheRun) {
    Outcome run = Autoplay(std::string(PQ_FIXTURES_DIR) + "/menu", dataDir, "--category colors");
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("FAILED: error in the log: No sprite (Icons/missing) founded in Resources"),
              std::string::npos)
        << run.output;
}

class AutoplayRefusalTest : public AutoplayTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(AutoplayRefusalTest, ExplainsWhyItCannotPlay) {
    Outcome run = Play(GetParam().extra);
    EXPECT_EQ(run.code, GetParam().code) << run.output;
    EXPECT_NE(run.output.find(GetParam().says), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Calls, AutoplayRefusalTest,
                         ::testing::Values(BadCall{"--category nope", 1, "no category named nope"},
                                           BadCall{"--category numbers", 1, "category numbers is locked"},
                                           BadCall{"--language klingon", 1, "language klingon is not one of"},
                                           BadCall{"--speed 3", 2, "unknown option --speed"},
                                           BadCall{"--category", 2, "--category needs a value"}));

}  // namespace
