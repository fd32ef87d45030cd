#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/EventFile.h"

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

// A link in the log's place is never written or truncated through, whether it
// is there at start or takes the older file's name before a rotation.
TEST_F(LogFileTest, ALinkInPlaceOfTheLogIsRefusedAndItsTargetKept) {
    const std::string victim = folder + "/victim.txt";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, path);
    EXPECT_FALSE(Log::OpenFile(path, 1000));
    Log::Message("not for the victim");
    EXPECT_EQ(ReadAll(victim), "keep me");

    fs::remove(path);
    fs::create_symlink(victim, path + ".1");
    ASSERT_TRUE(Log::OpenFile(path, 100));
    for (int i = 0; i < 20; ++i) Log::Message("line " + std::to_string(i));
    Log::CloseFile();
    EXPECT_EQ(ReadAll(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(path + ".1"));
    EXPECT_LE(fs::file_size(path), 100u);

    // The older file's name taken by a folder: the rotation starts afresh in the log's own file.
    fs::remove(path + ".1");
    fs::create_directories(path + ".1/inside");
    ASSERT_TRUE(Log::OpenFile(path, 100));
    for (int i = 0; i < 20; ++i) Log::Message("line " + std::to_string(i));
    Log::CloseFile();
    EXPECT_LE(fs::file_size(path), 100u);
    EXPECT_EQ(ReadAll(victim), "keep me");
}

// The event files are bounded like the log and refuse a link as it does.
TEST_F(LogFileTest, EventFilesAreBoundedAndNeverFollowALink) {
    engine::Paths::SetPersistentDataPath(folder);
    const std::string events = folder + "/analytics.jsonl";
    const nlohmann::json record = {{"event", "level_complete"}, {"padding", std::string(200, 'x')}};
    const std::size_t lines = engine::EventFile::maxBytes / record.dump().size() * 3;
    for (std::size_t i = 0; i < lines; ++i) ASSERT_TRUE(engine::EventFile::Append("analytics.jsonl", record));
    EXPECT_LE(fs::file_size(events), engine::EventFile::maxBytes);
    EXPECT_LE(fs::file_size(events + ".1"), engine::EventFile::maxBytes);
    EXPECT_FALSE(fs::exists(events + ".2"));
    EXPECT_NE(ReadAll(events).find("level_complete"), std::string::npos);

    const std::string victim = folder + "/victim.txt";
    std::ofstream(victim) << "keep me";
    for (const char* name : {"ads.jsonl", "social.jsonl"}) {
        fs::create_symlink(victim, folder + "/" + name);
        engine::LogCapture log;
        EXPECT_FALSE(engine::EventFile::Append(name, record)) << name;
        EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, std::string("Event file could not be written: ") + name));
    }
    EXPECT_EQ(ReadAll(victim), "keep me");
}
