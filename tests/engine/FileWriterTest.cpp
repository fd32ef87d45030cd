/*
 * Checks that file writes and preferences reach the disk whole and in order, and that failures are
 * reported. Each test works in its own temporary folder, which is also set as the persistent data
 * path, so the preferences file lands there. A test calls FileWriter::Wait or Prefs::Flush before
 * it reads a file or looks at a job's result.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileWriter.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

class FileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and other tests out of this folder.
        dir = fs::temp_directory_path() / ("pq-writer-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Paths::SetPersistentDataPath(dir.string());
        // Done after the path is set, so values left in memory by an earlier test do not mix with
        // this folder's file.
        Prefs::Reset();
    }
    void TearDown() override {
        Prefs::Reset();
        fs::remove_all(dir);
    }
    static std::string Read(const fs::path& path) {
        std::string text;
        AtomicFile::Read(path.string(), text);
        return text;
    }
    fs::path dir;
};

TEST_F(FileWriterTest, WritesLandWholeAndInOrder) {
    std::vector<std::shared_ptr<FileWriter::Job>> jobs;
    // Twenty writes go to four files, five to each, with a length and letter of their own. Writes
    // 16 to 19 are the last for f0 to f3, so their text alone may remain.
    for (int i = 0; i < 20; ++i)
        jobs.push_back(FileWriter::Write((dir / ("f" + std::to_string(i % 4))).string(), std::string(10000 + i, 'a' + i)));
    FileWriter::Wait();
    for (const auto& job : jobs) {
        EXPECT_TRUE(job->Ok()) << job->Error();
    }
    for (int i = 16; i < 20; ++i) EXPECT_EQ(Read(dir / ("f" + std::to_string(i % 4))), std::string(10000 + i, 'a' + i));
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().extension(), "") << "no temporary file is left: " << entry.path();
}

TEST_F(FileWriterTest, AFailedWriteNamesTheFile) {
    // The test never creates the folder "missing", which is what makes the write fail.
    const std::string path = (dir / "missing" / "f.png").string();
    auto job = FileWriter::Write(path, "bytes");
    FileWriter::Wait();
    ASSERT_TRUE(job->Done());
    EXPECT_FALSE(job->Ok());
    EXPECT_NE(job->Error().find("f.png"), std::string::npos) << job->Error();
}

// Many changes in one frame are one or two rewrites of the file, and the file
// ends with all of them.
TEST_F(FileWriterTest, ABurstOfPreferenceChangesEndsWhollyInTheFile) {
    for (int i = 0; i < 200; ++i) Prefs::SetString("AppUrl" + std::to_string(i % 13), "https://store/" + std::to_string(i));
    Prefs::SetInt("ZK_OfflineImages", 13);
    Prefs::Flush();
    auto json = ParseJson(Read(Prefs::FilePath()));
    ASSERT_TRUE(json && json->is_object());
    EXPECT_EQ((*json)["ZK_OfflineImages"], 13);
    for (int k = 0; k < 13; ++k) {
        // The last i below 200 with i % 13 == k. For k = 4, 195 % 13 is 0, giving 199; for k = 5,
        // 194 % 13 is 12, giving 187.
        const int last = 199 - (199 - k) % 13;
        EXPECT_EQ((*json)["AppUrl" + std::to_string(k)], "https://store/" + std::to_string(last));
    }
    // Drops the values held in memory, so the next read has to come from the file.
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetString("AppUrl4"), "https://store/199");
}

TEST_F(FileWriterTest, APreferenceWriteThatFailsIsReported) {
    // A folder where the temporary file belongs cannot be removed, so the write fails.
    fs::create_directories(AtomicFile::TempPathFor(Prefs::FilePath()) + "/x");
    // Capturing starts before the change, so an error logged by either the set or the flush is
    // seen.
    LogCapture log;
    Prefs::SetInt("Music", 0);
    Prefs::Flush();
    EXPECT_TRUE(log.Contains(Log::Level::Error, "Preferences not saved: "));
    EXPECT_TRUE(log.Contains(Log::Level::Error, "prefs.json.tmp"));
    EXPECT_EQ(Prefs::GetInt("Music", 1), 0) << "the value stays in memory";
}

}  // namespace
