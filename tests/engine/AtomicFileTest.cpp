/*
 * Tests the file layer from the bottom up: AtomicFile replaces a file by writing a temporary one
 * and renaming it, FileWriter queues such writes as jobs, and Prefs keeps key and value pairs in a
 * JSON file. The fixture gives each test a folder of its own and points the persistent data path
 * at it. Prefs and the data path are process-wide state, so tests call Prefs::Reset to have the
 * next access read the file anew, and Flush or Wait before looking at the disk.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileWriter.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Shared fixture, used under three alias names so that the tests group by subject. The folder name
// holds the process id and the test name, which keeps test processes running side by side apart.
// In SetUp the data path is set before Prefs::Reset, so that the store next opens in the new
// folder.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pq-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        testing_support::RemoveFolder(dir);
        fs::create_directories(dir);
        Paths::SetPersistentDataPath(dir.string());
        Prefs::Reset();
    }
    void TearDown() override {
        // Changes still on their way to the folder land before it goes.
        Prefs::Reset();
        testing_support::RemoveFolder(dir);
    }
    // The result of Read is ignored, so a failed read shows up only as text that does not match.
    static std::string ReadText(const fs::path& path) {
        std::string text;
        AtomicFile::Read(path.string(), text);
        return text;
    }
    // The copies SetAside made of path, by name.
    static std::vector<std::string> SetAsideCopies(const std::string& path) {
        // Sorted because directory order is unspecified.
        std::vector<std::string> names;
        const std::string prefix = fs::path(path).filename().string() + ".corrupt-";
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

using AtomicFileTest = TempFolder;
using PrefsTest = TempFolder;
using FileWriterTest = TempFolder;

TEST_F(AtomicFileTest, ReplacesWholeFile) {
    std::string path = (dir / "a.txt").string();
    ASSERT_TRUE(AtomicFile::Write(path, "first"));
    ASSERT_TRUE(AtomicFile::Write(path, "second"));
    std::string text;
    ASSERT_TRUE(AtomicFile::Read(path, text));
    EXPECT_EQ(text, "second");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(path)));
}

// WriteTemp and Commit are the two halves of Write. Until Commit renames the temporary file,
// readers see the old content whole.
TEST_F(AtomicFileTest, InterruptedBeforeRenameKeepsOldContent) {
    std::string path = (dir / "a.txt").string();
    ASSERT_TRUE(AtomicFile::Write(path, "old"));
    ASSERT_TRUE(AtomicFile::WriteTemp(path, "new"));
    std::string text;
    ASSERT_TRUE(AtomicFile::Read(path, text));
    EXPECT_EQ(text, "old");
    ASSERT_TRUE(AtomicFile::Commit(path));
    ASSERT_TRUE(AtomicFile::Read(path, text));
    EXPECT_EQ(text, "new");
}

// Write does not create parent folders. The error names the temporary file, since that is the
// first one it tries to make.
TEST_F(AtomicFileTest, FailureNamesTheFile) {
    std::string path = (dir / "missing-folder" / "a.txt").string();
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(path, "x", &error));
    EXPECT_NE(error.find("a.txt.tmp"), std::string::npos) << error;
}

// A link under the temporary name must not carry the bytes to its target.
TEST_F(AtomicFileTest, LinkAtTheTemporaryNameIsNeverFollowed) {
    std::string path = (dir / "saves.json").string();
    fs::path victim = dir / "victim.txt";
    // With a live link the danger is overwriting the target; with a dangling one it is creating a
    // file where the link points. Both runs must end with a regular file at the path.
    for (bool dangling : {false, true}) {
        fs::remove(victim);
        if (!dangling) {
            ASSERT_TRUE(AtomicFile::Write(victim.string(), "precious"));
        }
        fs::remove(AtomicFile::TempPathFor(path));
        fs::create_symlink(victim, AtomicFile::TempPathFor(path));
        ASSERT_TRUE(AtomicFile::Write(path, "new save")) << dangling;
        std::string text;
        ASSERT_TRUE(AtomicFile::Read(path, text));
        EXPECT_EQ(text, "new save");
        EXPECT_FALSE(fs::is_symlink(path));
        if (dangling) {
            EXPECT_FALSE(fs::exists(victim)) << "no file is made where the link pointed";
        } else {
            ASSERT_TRUE(AtomicFile::Read(victim.string(), text));
            EXPECT_EQ(text, "precious");
        }
    }
}

// The store opens on first use, so the cleanup is triggered by GetInt here and by HasKey after the
// Reset. It covers a link, whose target must stay, as well as an ordinary leftover file.
TEST_F(AtomicFileTest, StaleTemporaryFileIsRemovedWhenTheStoreOpens) {
    fs::path victim = dir / "victim.txt";
    ASSERT_TRUE(AtomicFile::Write(victim.string(), "precious"));
    std::string temp = AtomicFile::TempPathFor(Prefs::FilePath());
    fs::create_symlink(victim, temp);
    EXPECT_EQ(Prefs::GetInt("Music", 1), 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
    EXPECT_TRUE(fs::exists(victim));
    ASSERT_TRUE(AtomicFile::Write(temp, "left by a crash"));
    Prefs::Reset();
    Prefs::HasKey("Music");
    EXPECT_FALSE(fs::exists(temp));
}

// Lines and columns count from 1. The stray bracket is on the third line, after two spaces, the
// three characters of "b", a colon and a space, which makes column 8.
TEST(JsonTest, ParseErrorGivesLineAndColumn) {
    JsonError error;
    EXPECT_FALSE(ParseJson("{\n  \"a\": 1,\n  \"b\": ]\n}", &error));
    EXPECT_EQ(error.line, 3);
    EXPECT_EQ(error.column, 8);
    EXPECT_NE(error.Describe("x.json").find("x.json: line 3, column 8"), std::string::npos);
}

// Keys come out in the order they were added; a container sorted by key would put alpha first.
TEST(JsonTest, KeepsDeclarationOrder) {
    Json record;
    record["zeta"] = 1;
    record["alpha"] = "a";
    EXPECT_EQ(DumpCompact(record), R"({"zeta":1,"alpha":"a"})");
}

// Each Reset drops the values in memory, so the reads after it prove what is in the file.
// Deletions have to reach the file too, or the keys would come back.
TEST_F(PrefsTest, ValuesSurviveAReload) {
    Prefs::SetInt("Music", 0);
    Prefs::SetString("language", "russian");
    Prefs::SetFloat("volume", 0.5f);
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetInt("Music", 1), 0);
    EXPECT_EQ(Prefs::GetString("language"), "russian");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.5f);
    EXPECT_FALSE(Prefs::HasKey("gdpr"));
    Prefs::DeleteKey("Music");
    Prefs::Reset();
    EXPECT_FALSE(Prefs::HasKey("Music"));
    Prefs::DeleteAll();
    Prefs::Reset();
    EXPECT_FALSE(Prefs::HasKey("language"));
}

// A value of another type is not converted; the caller's default is returned.
TEST_F(PrefsTest, WrongTypeReadsAsDefault) {
    Prefs::SetString("gdpr", "yes");
    EXPECT_EQ(Prefs::GetInt("gdpr", 7), 7);
}

TEST_F(PrefsTest, UnreadableFileIsSetAsideNotOverwritten) {
    {
        std::string path = Prefs::FilePath();
        ASSERT_TRUE(AtomicFile::Write(path, "{broken"));
    }
    EXPECT_EQ(Prefs::GetInt("Music", 1), 1);
    EXPECT_EQ(SetAsideCopies(Prefs::FilePath()).size(), 1u);
}

// Every unreadable preference file is kept under a name of its own, the newest five of them.
TEST_F(PrefsTest, EachUnreadableFileIsKeptAsideAndOnlyTheNewestFiveStay) {
    // Files 0 to 6 are written and found unreadable in turn. With five copies kept, 0 and 1 must
    // be gone and 2 to 6 remain, which is the range the second loop looks for.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(AtomicFile::Write(Prefs::FilePath(), "{broken " + std::to_string(i)));
        Prefs::Reset();
        EXPECT_EQ(Prefs::GetInt("Music", 1), 1);
    }
    const std::vector<std::string> kept = SetAsideCopies(Prefs::FilePath());
    ASSERT_EQ(kept.size(), 5u);
    std::vector<std::string> contents;
    for (const std::string& name : kept) contents.push_back(ReadText(dir / name));
    for (int i = 2; i < 7; ++i)
        EXPECT_NE(std::find(contents.begin(), contents.end(), "{broken " + std::to_string(i)), contents.end()) << i;
    for (const std::string& name : kept) EXPECT_NE(name.find("prefs.json.corrupt-20"), std::string::npos) << name;
}

// A value that would make the file too big to read back is refused; the rest of the store and the file stay.
TEST_F(PrefsTest, AChangeThatWouldPassTheFileLimitIsRefusedAndTheFileKept) {
    Prefs::SetString("language", "ru");
    Prefs::SetInt("ZK_GDPR", 1);
    Prefs::Flush();
    const std::string before = ReadText(Prefs::FilePath());
    LogCapture log;
    // Each quote is written escaped, so this doubles on the way to the file.
    Prefs::SetString("AppUrl0", std::string(FileLimits::prefs / 2 + 10, '"'));
    Prefs::Flush();
    EXPECT_TRUE(log.Contains(Log::Level::Error, "Preferences not saved: "));
    EXPECT_TRUE(log.Contains(Log::Level::Error, "larger than the limit"));
    // Half the limit plus 10 quotes take two bytes each once escaped, so the value alone is 20
    // bytes or so over the limit. The refused key must also leave memory, or each later write
    // would fail too; the counter below shows that saving goes on.
    EXPECT_FALSE(Prefs::HasKey("AppUrl0"));
    EXPECT_EQ(ReadText(Prefs::FilePath()), before);
    Prefs::SetInt("counter", 3);
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetString("language"), "ru");
    EXPECT_EQ(Prefs::GetInt("ZK_GDPR"), 1);
    EXPECT_EQ(Prefs::GetInt("counter"), 3);
    EXPECT_TRUE(SetAsideCopies(Prefs::FilePath()).empty());
}

// One number that a double cannot hold makes the whole file unreadable, so Music reads as its
// default 1 and not as the stored 0. Column 21 is where 1e400 starts.
TEST_F(PrefsTest, NumberOutOfRangeSetsTheFileAside) {
    ASSERT_TRUE(AtomicFile::Write(Prefs::FilePath(), R"({"Music":0,"volume":1e400})"));
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("Music", 1), 1);
    EXPECT_EQ(SetAsideCopies(Prefs::FilePath()).size(), 1u);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "prefs.json: line 1, column 21: volume: number overflow"));
}

// The numbers are valid JSON but do not fit the type asked for. A bare cast would turn 4294967297
// (2^32 + 1) into 1, while the range check gives the default 7. The same key reads well as a
// float, and 1e300 is too large for one. None of this makes the file unreadable.
TEST_F(PrefsTest, ValuesOutsideTheirTypeReadAsDefault) {
    ASSERT_TRUE(AtomicFile::Write(Prefs::FilePath(),
                                  R"({"big":4294967297,"small":-2147483649,"huge":1e300,"top":18446744073709551615})"));
    EXPECT_EQ(Prefs::GetInt("big", 7), 7);
    EXPECT_EQ(Prefs::GetInt("small", 7), 7);
    EXPECT_EQ(Prefs::GetInt("top", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("huge", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetFloat("big", 0.5f), 4294967297.0f);
}

// The path must lie below the folder: ".." is resolved before comparing, and the folder itself
// does not count as inside.
TEST_F(PrefsTest, IsInsideRejectsEscapes) {
    EXPECT_TRUE(Paths::IsInside((dir / "mask.png").string(), dir.string()));
    EXPECT_FALSE(Paths::IsInside((dir / ".." / "x.png").string(), dir.string()));
    EXPECT_FALSE(Paths::IsInside("/etc/passwd", dir.string()));
    EXPECT_FALSE(Paths::IsInside(dir.string(), dir.string()));
}

// Twenty writes go to four files, so f0 receives jobs 0, 4, 8, 12 and 16 and must end with 16.
// Each content has its own length and letter, which would expose a mixed or late write.
TEST_F(FileWriterTest, WritesLandWholeAndInOrder) {
    std::vector<std::shared_ptr<FileWriter::Job>> jobs;
    for (int i = 0; i < 20; ++i)
        jobs.push_back(FileWriter::Write((dir / ("f" + std::to_string(i % 4))).string(), std::string(10000 + i, 'a' + i)));
    FileWriter::Wait();
    for (const auto& job : jobs) {
        EXPECT_TRUE(job->Ok()) << job->Error();
    }
    for (int i = 16; i < 20; ++i) EXPECT_EQ(ReadText(dir / ("f" + std::to_string(i % 4))), std::string(10000 + i, 'a' + i));
    // The names f0 to f3 have no extension, so any extension found here belongs to a leftover such
    // as ".tmp".
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().extension(), "") << "no temporary file is left: " << entry.path();
}

// Held writes wait, each file once with its latest content, and land when let go;
// whoever waits for them ends the hold.
TEST_F(FileWriterTest, HeldWritesLandOnceWhenReleasedOrWaitedFor) {
    // The first run lets go with Release and then waits; the second calls only Wait, which has to
    // end the hold itself or it would not return. Both Write calls give back the same job, since
    // the second replaces the content of the one still waiting.
    for (bool byWait : {false, true}) {
        const fs::path path = dir / (byWait ? "waited" : "released");
        FileWriter::Hold();
        auto first = FileWriter::Write(path.string(), "first");
        auto last = FileWriter::Write(path.string(), "last");
        EXPECT_EQ(first, last) << "the waiting write takes the later content";
        EXPECT_FALSE(first->Done());
        EXPECT_FALSE(fs::exists(path));
        if (!byWait) FileWriter::Release();
        FileWriter::Wait();
        EXPECT_TRUE(last->Ok()) << last->Error();
        EXPECT_EQ(ReadText(path), "last");
    }
}

// A failed job still counts as done, so Ok has to be checked as well; Error then names the file.
TEST_F(FileWriterTest, AFailedWriteNamesTheFile) {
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
    auto json = ParseJson(ReadText(Prefs::FilePath()));
    ASSERT_TRUE(json && json->is_object());
    EXPECT_EQ((*json)["ZK_OfflineImages"], 13);
    for (int k = 0; k < 13; ++k) {
        // The last i below 200 that falls on key k. For k = 4, 195 % 13 is 0 and the answer is
        // 199; for k = 5, 194 % 13 is 12 and it is 187.
        const int last = 199 - (199 - k) % 13;
        EXPECT_EQ((*json)["AppUrl" + std::to_string(k)], "https://store/" + std::to_string(last));
    }
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetString("AppUrl4"), "https://store/199");
}

// A data folder that takes no writes is reported as read-only, not as the step
// that ran into it. It is made read-only by a read-only mount for the root user
// (who may write into any folder), by the folder's mode for anyone else.
TEST_F(FileWriterTest, AReadOnlyDataFolderIsSaidToBeReadOnly) {
    // Mode bits do not stop root, so root needs the mount. Where that is not permitted, as in many
    // containers, the test is skipped.
    const bool root = ::geteuid() == 0;
    const bool readOnly = root ? ::mount("none", dir.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0
                               : ::chmod(dir.c_str(), 0555) == 0;
    if (!readOnly) GTEST_SKIP() << "no read-only folder can be made on this machine";
    LogCapture log;
    Prefs::SetInt("Music", 0);
    Prefs::Flush();
    Prefs::Reset();
    // The folder is made writable again before the check, so that TearDown can remove it.
    if (root) {
        ::umount(dir.c_str());
    } else {
        ::chmod(dir.c_str(), 0755);
    }
    EXPECT_TRUE(log.Contains(Log::Level::Error, "prefs.json.tmp: the data folder is read-only")) << log.Entries().back().text;
}

TEST_F(FileWriterTest, APreferenceWriteThatFailsIsReported) {
    // A folder where the temporary file belongs cannot be removed, so the write fails.
    fs::create_directories(AtomicFile::TempPathFor(Prefs::FilePath()) + "/x");
    LogCapture log;
    Prefs::SetInt("Music", 0);
    Prefs::Flush();
    EXPECT_TRUE(log.Contains(Log::Level::Error, "Preferences not saved: "));
    EXPECT_TRUE(log.Contains(Log::Level::Error, "prefs.json.tmp"));
    // Unlike a change refused for its size, one whose write fails keeps its new value for the
    // running game.
    EXPECT_EQ(Prefs::GetInt("Music", 1), 0) << "the value stays in memory";
}

}  // namespace
