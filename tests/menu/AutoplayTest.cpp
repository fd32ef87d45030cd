#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int code;
    std::string output;
};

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
        fs::remove_all(folder);
        fs::create_directories(folder);
        assets = folder + "/assets";
        dataDir = folder + "/data";
        fs::copy(std::string(PQ_FIXTURES_DIR) + "/menu", assets, fs::copy_options::recursive);
        fs::copy_file(assets + "/Resources/Icons/a.png", assets + "/Resources/Icons/missing.png");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    Outcome Play(const std::string& extra) { return Autoplay(assets, dataDir, extra); }

    std::string folder, assets, dataDir;
};

TEST_F(AutoplayTest, ProgressAndCoinsCarryOverToTheNextStart) {
    Outcome first = Play("--category colors");
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_NE(first.output.find("colors: 2 tasks solved (2/2), coins 400 -> 450"), std::string::npos) << first.output;

    // Shapes opens only because the first run's progress was kept.
    Outcome second = Play("--category shapes");
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("shapes: 1 tasks solved (1/1), coins 450 -> 470"), std::string::npos)
        << second.output;

    Outcome third = Play("--category colors");
    ASSERT_EQ(third.code, 0) << third.output;
    EXPECT_NE(third.output.find("colors: already completed (2/2)"), std::string::npos) << third.output;
    EXPECT_NE(third.output.find("0 levels"), std::string::npos);
    EXPECT_NE(third.output.find("coins 470"), std::string::npos) << third.output;
}

TEST_F(AutoplayTest, AMissingPictureStopsTheRunWithItsName) {
    // colors, then shapes unlock in turn; numbers lacks its second picture.
    Outcome run = Play("");
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("FAILED: missing picture numbers/2"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("shapes: 1 tasks solved"), std::string::npos) << run.output;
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
