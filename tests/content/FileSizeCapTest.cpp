/*
 * Checks that files the game reads whole are refused when they are too large or not plain files,
 * and that the game carries on with defaults. The first test is a table: each entry makes an
 * oversized file, runs the real loader on it, checks the fallback and hands back the message,
 * which one shared loop searches for the file name and the limit. Later tests call
 * AtomicFile::Read directly for the exact boundary and for devices, pipes and folders, then return
 * to preferences to show that they can be written again after a refusal.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/ScriptRunner.h"
#include "content/LocalizedContent.h"
#include "content/SaveManager.h"
#include "content/SettingsLoader.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "tests/content/ContentTestFolder.h"

namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::LogCapture;

namespace {

// Joining the entries lets a search succeed even when the file name and the limit were logged
// separately.
std::string AllText(const LogCapture& log) {
    std::string text;
    for (const auto& entry : log.Entries()) text += entry.text + "\n";
    return text;
}

class FileSizeCapTest : public ContentTestFolder {
protected:
    // A file that starts as the real thing and goes on, without using the disk, to size bytes.
    static void Oversized(const std::string& path, const std::string& start, std::size_t size) {
        WriteFile(path, start);
        // Growing the file keeps its start and fills the rest with zero bytes, so a look at the
        // first bytes alone would not refuse it.
        fs::resize_file(path, size);
    }
    // Has to match the wording of AtomicFile::Read to the letter, since one test below compares
    // the whole error string.
    static std::string Limit(std::size_t bytes) {
        return "larger than the limit of " + std::to_string(bytes) + " bytes for this file";
    }
};

// Each file the game reads whole, one byte over its limit: refused with an
// error naming the file, nothing read into memory, the game goes on.
TEST_F(FileSizeCapTest, EveryFileKindOverItsLimitIsRefusedNamingTheFile) {
    struct Case {
        const char* name;
        // Loaders report in different ways: through the log, a report or an error string.
        // Returning text hides that from the loop, and an empty string fails both of its searches.
        std::function<std::string()> readIt;  // the message the game gave
        const char* file;
        std::size_t limit;
    };
    const std::vector<Case> cases = {
        {"save",
         [this] {
             Oversized(DataFile("saves.json"), "7B7D", engine::FileLimits::save + 1);
             // The capture has to start before the manager is built, because the constructor is
             // what loads the file.
             LogCapture log;
             // 25 is the starting balance, so reading it back shows that the manager began a fresh
             // save.
             content::SaveManager store(DataFile("saves.json"), 25);
             EXPECT_EQ(store.GetCoins(), 25);
             EXPECT_FALSE(fs::exists(DataFile("saves.json")));
             return log.Contains(engine::Log::Level::Error, "saves.json") ? AllText(log) : std::string();
         },
         "saves.json", engine::FileLimits::save},
        {"prefs",
         [this] {
             Oversized(engine::Prefs::FilePath(), "{\"Music\":0}", engine::FileLimits::prefs + 1);
             LogCapture log;
             // The file says 0 and the default is 1, so getting 1 shows that the file's value was
             // not used. This first access is also what loads the file, hence the capture above
             // it.
             EXPECT_EQ(engine::Prefs::GetInt("Music", 1), 1);
             EXPECT_TRUE(log.Contains("moved to " + engine::Prefs::FilePath() + ".corrupt-"));
             return AllText(log);
         },
         "prefs.json", engine::FileLimits::prefs},
        {"settings",
         [this] {
             Oversized(AssetFile("settings.json"), "{}", engine::FileLimits::settings + 1);
             content::DataManagerSettings settings;
             auto report = content::SettingsLoader::LoadFile(AssetFile("settings.json"), "settings.json", settings);
             EXPECT_FALSE(report.Ok());
             // A failed EXPECT does not leave the lambda, so the check for empty keeps errors[0]
             // in range.
             return report.errors.empty() ? std::string() : report.errors[0];
         },
         "settings.json", engine::FileLimits::settings},
        {"content",
         [this] {
             Oversized(AssetFile("StreamingAssets/english.json"), "{}", engine::FileLimits::content + 1);
             content::DataManagerSettings settings;
             content::LocalizedContent text{settings};
             LogCapture log;
             text.LoadLocalizedText("english");
             EXPECT_FALSE(fs::exists(DataFile("english.json"))) << "no copy of a refused file";
             return AllText(log);
         },
         "english.json", engine::FileLimits::content},
        {"picture",
         [this] {
             // The start is a real PNG signature, so the file is not turned away merely for
             // looking like another format.
             Oversized(AssetFile("Resources/cats/huge.png"), "\x89PNG\r\n\x1a\n", engine::FileLimits::picture + 1);
             LogCapture log;
             EXPECT_EQ(engine::Resources::LoadTexture("cats/huge"), nullptr);
             return AllText(log);
         },
         "huge.png", engine::FileLimits::picture},
        {"script",
         [this] {
             Oversized(DataFile("script.txt"), "wait 1\n", engine::FileLimits::script + 1);
             app::ScriptRunner runner;
             std::string error;
             EXPECT_FALSE(runner.Load(DataFile("script.txt"), error));
             return error;
         },
         "script.txt", engine::FileLimits::script},
    };
    for (const Case& c : cases) {
        // Also labels failures raised inside the lambda, not just those of the two searches below.
        SCOPED_TRACE(c.name);
        const std::string message = c.readIt();
        EXPECT_NE(message.find(c.file), std::string::npos) << message;
        EXPECT_NE(message.find(Limit(c.limit)), std::string::npos) << message;
    }
}

TEST_F(FileSizeCapTest, ACloudSaveLongerThanASaveFileIsRefused) {
    std::string error;
    // The cap applies to the string's length, with no file involved. Spaces would not parse as a
    // save either, so the false result proves little and the error text has to be checked as well.
    // It is searched without the words "for this file", which is why Limit is not used.
    EXPECT_FALSE(content::SaveManager::StringToStruct(std::string(engine::FileLimits::save + 1, ' '), &error));
    EXPECT_NE(error.find("larger than the limit of " + std::to_string(engine::FileLimits::save) + " bytes"),
              std::string::npos)
        << error;
}

TEST_F(FileSizeCapTest, AFileOfExactlyTheLimitIsRead) {
    const std::string path = DataFile("edge.bin");
    std::string bytes(4096, 'x');
    WriteFile(path, bytes);
    std::string read;
    // The limit is inclusive: 4096 bytes pass a limit of 4096 and fail one of 4095.
    EXPECT_TRUE(AtomicFile::Read(path, read, nullptr, 4096));
    EXPECT_EQ(read, bytes);
    std::string error;
    EXPECT_FALSE(AtomicFile::Read(path, read, &error, 4095));
    EXPECT_EQ(error, path + ": 4096 bytes, " + Limit(4095));
    EXPECT_EQ(read, bytes) << "a refused read leaves the buffer as it was";
}

// Things in a file's place that never end or never answer: refused at once,
// without reading (a link to /dev/zero would otherwise fill the memory, a pipe
// would stall the start).
TEST_F(FileSizeCapTest, ADeviceAPipeOrAFolderInAFilesPlaceIsRefused) {
    const std::string zero = DataFile("zero.json");
    fs::create_symlink("/dev/zero", zero);
    const std::string pipe = DataFile("pipe.json");
    // Stops the test if the pipe can't be made, since the loop would then be checking a missing
    // file. Nothing ever opens the writing end, so a plain blocking open for reading would hang
    // here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = DataFile("folder.json");
    fs::create_directories(folder);
    // Each pair deduces to a string and a const char*, whatever the literal's length, so the three
    // share the one type that the braced list needs.
    for (const auto& [path, why] : {std::pair{zero, "not a plain file"}, std::pair{pipe, "not a plain file"},
                                    std::pair{folder, "is a folder, not a file"}}) {
        std::string text, error;
        EXPECT_FALSE(AtomicFile::Read(path, text, &error));
        EXPECT_EQ(error, path + ": " + why);
    }
}

TEST_F(FileSizeCapTest, PrefsLinkedToADeviceAreSetAsideAndTheDefaultsServe) {
    fs::create_symlink("/dev/zero", engine::Prefs::FilePath());
    LogCapture log;
    EXPECT_EQ(engine::Prefs::GetInt("Music", 1), 1);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "prefs.json: not a plain file"));
    // The link has been moved out of the way by now, so this write can create an ordinary file.
    // After Reset the value must come from disk, and 0 can't be mistaken for the default of 1.
    engine::Prefs::SetInt("Music", 0);
    engine::Prefs::Reset();
    EXPECT_EQ(engine::Prefs::GetInt("Music", 1), 0);
}

}  // namespace
