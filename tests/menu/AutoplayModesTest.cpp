#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include "../support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct ModeCase {
    const char* category;
    const char* line;
};

// The sample build with its categories all open (a copy of its settings with
// locking off, the rest linked), so each mode can be played on its own.
class AutoplayModesTest : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("pq-autoplay-modes-" + std::to_string(::getpid()));
        testing_support::RemoveFolder(folder);
        fs::create_directories(folder / "assets");
        const fs::path sample = fs::path(PQ_FIXTURES_DIR) / ".." / ".." / "assets";
        for (const auto& entry : fs::directory_iterator(sample))
            if (entry.path().filename() != "settings.json")
                fs::create_symlink(fs::absolute(entry.path()), folder / "assets" / entry.path().filename());
        std::ifstream in(sample / "settings.json");
        std::stringstream text;
        text << in.rdbuf();
        std::ofstream(folder / "assets" / "settings.json")
            << std::regex_replace(text.str(), std::regex("\"enableLevelLocking\": true"), "\"enableLevelLocking\": false");
    }
    void TearDown() override { testing_support::RemoveFolder(folder); }

    fs::path folder;
};

TEST_P(AutoplayModesTest, SolvesEveryTaskOfTheMode) {
    std::string command = std::string(PQ_BINARY) + " autoplay --assets " + (folder / "assets").string() +
                          " --data-dir " + (folder / "data").string() + " --category " + GetParam().category + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find(GetParam().line), std::string::npos) << output;
    EXPECT_NE(output.find("daily gift: day 1 of the streak, 20 coins"), std::string::npos) << output;
    // An interstitial after the 6th and the 12th task.
    EXPECT_NE(output.find("interstitial 2, rewarded 1; coins from the rewarded-coins button 100"), std::string::npos)
        << output;
}

// Bets of 25 on every choice task and the chance bought (11 coins) and spent on
// every fourth: 14 x 25 - 3 x 11 = 317 coins won. Each run also watches one
// video of the rewarded-coins button, which pays the sample's 100, and takes
// the daily gift of its first day (20) before the first category.
INSTANTIATE_TEST_SUITE_P(
    Sample, AutoplayModesTest,
    ::testing::Values(ModeCase{"flags_quiz", "flags_quiz: 14 tasks solved (14/14), coins 420 -> 837"},
                      ModeCase{"riddles", "riddles: 14 tasks solved (14/14), coins 420 -> 800"},
                      ModeCase{"four_pictures", "four_pictures: 14 tasks solved (14/14), coins 420 -> 810"}));

}  // namespace
