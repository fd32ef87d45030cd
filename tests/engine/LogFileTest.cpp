#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = engine::Paths::MakeTempFolder("pq-log-");
        ASSERT_FALSE(folder.empty());
        path = folder + "/picture-quiz.log";
        Log::SetStderr(false);
    }
    void TearDown() override {
        Log::CloseFile();
        Log::SetStderr(true);
        testing_support::RemoveFolder(folder);
    }
    std::string folder;
    std::string path;
};

}  // namespace

// However long the game runs, the log holds its limit in the current file and
// at most as much again in the one before.
TEST_F(LogFileTest, ALongRunKeepsTheCurrentFileAndOneOlderOne) {
    constexpr std::size_t limit = 1000;
    ASSERT_TRUE(Log::OpenFile(path, limit));
    for (int i = 0; i < 5000; ++i) Log::Message("message number " + std::to_string(i));
    ASSERT_TRUE(fs::exists(path + ".1"));
    EXPECT_LE(fs::file_size(path), limit);
    EXPECT_LE(fs::file_size(path + ".1"), limit + 64);
    EXPECT_FALSE(fs::exists(path + ".2"));
    EXPECT_NE(ReadAll(path).find("[log] message number 4999\n"), std::string::npos);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
}

// A file left over the limit by an earlier run is moved aside at start; one under
// it is appended to.
TEST_F(LogFileTest, OpeningContinuesASmallFileAndSetsALargeOneAside) {
    std::ofstream(path) << "[log] from the last run\n";
    ASSERT_TRUE(Log::OpenFile(path, 1000));
    Log::Message("this run");
    Log::CloseFile();
    EXPECT_EQ(ReadAll(path), "[log] from the last run\n[log] this run\n");
    EXPECT_FALSE(fs::exists(path + ".1"));

    fs::resize_file(path, 5000);
    ASSERT_TRUE(Log::OpenFile(path, 1000));
    Log::Warning("after a long run");
    Log::CloseFile();
    EXPECT_EQ(ReadAll(path), "[warning] after a long run\n");
    EXPECT_EQ(fs::file_size(path + ".1"), 5000u);
}
