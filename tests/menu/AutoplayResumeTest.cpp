/*
 * Builds a small game from the sample table, writes a save with half-finished tasks into a data
 * folder, and runs autoplay on it as a separate process. Record() adds to the save in memory and
 * Play() writes it to disk, so every change to a record has to come before Play(). The result is
 * judged by the exit code and the printed output alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "../support/TempFolder.h"
#include "content/DataToSave.h"
#include "content/SaveManager.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"
#include "../support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

// Autoplay plays on from whatever a player's data folder holds. The build is
// the sample table's: a task or two in each mode.
class AutoplayResumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders;
        // what an earlier run left under the same name is removed first.
        folder = fs::temp_directory_path() / ("pq-autoplay-resume-" + std::to_string(::getpid()));
        testing_support::RemoveFolder(folder);
        fs::create_directories(folder / "data");
        const fs::path repository = fs::path(PQ_FIXTURES_DIR) / ".." / "..";
        CommandOutcome import = RunGame("import --table " + (repository / "tools" / "import-sample.csv").string() +
                                        " --pictures " + (repository / "assets" / "Resources" / "animals").string() +
                                        " --out " + (folder / "build").string());
        ASSERT_EQ(import.code, 0) << import.output;
    }
    void TearDown() override { testing_support::RemoveFolder(folder); }

    // The returned pointer shares the record with the save, so fields set through it end up in the
    // file that Play() writes.
    std::shared_ptr<content::LevelInfo> Record(const std::string& category) {
        save.levelsInfo.push_back(std::make_shared<content::LevelInfo>(category, 1));
        return save.levelsInfo.back();
    }
    // EXPECT is used here because GoogleTest's fatal assertions work only in functions that return
    // void.
    CommandOutcome Play() {
        EXPECT_TRUE(engine::AtomicFile::Write((folder / "data" / "saves.json").string(), content::SaveManager::Encode(save)));
        // The language was chosen: a first start's choice would clear the revealed letters.
        EXPECT_TRUE(engine::AtomicFile::Write((folder / "data" / "prefs.json").string(), R"({"language": "english"})"));
        return RunGame("autoplay --assets " + (folder / "build").string() + " --data-dir " + (folder / "data").string());
    }

    fs::path folder;
    content::DataToSave save{400};
};

TEST_F(AutoplayResumeTest, PlaysOnFromEveryStateASaveHolds) {
    // Letters revealed up to the whole answer (read as all but one), the wrong ones removed.
    Record("pets")->lettersOppened = 3;
    // The last record is still that of pets, so this has to stand before the next Record() call.
    save.levelsInfo.back()->isLettersRemoved = true;
    auto pixel = Record("big_cats");
    pixel->lettersOppened = 2;
    pixel->openedPictures = 2;
    // Half of the cover scratched off.
    engine::Texture2D mask(512, 512);
    // Fills 256 of the 512 rows, exactly half of the mask.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512; ++x) mask.SetPixel(x, y, engine::Color::White());
    const std::vector<uint8_t> png = mask.EncodeToPNG();
    const std::string maskFile = (folder / "data" / "stripesmask.png").string();
    // The length is passed explicitly, since PNG data contains zero bytes that would cut off a
    // plain C string.
    ASSERT_TRUE(engine::AtomicFile::Write(maskFile, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())));
    // The record holds only the path, so the file has to exist by the time autoplay reads the
    // save.
    Record("stripes")->maskPath = maskFile;
    Record("behind_planks")->openedPlanks = std::vector<int32_t>{0, 4, 9};
    Record("riddles")->lettersOppened = 7;
    auto choice = Record("which_one");
    choice->levelBet = 25;
    choice->chanseUsed = true;
    Record("four_pictures")->lettersOppened = 2;

    CommandOutcome run = Play();
    EXPECT_EQ(run.code, 0) << run.output;
    // Every task must be solved, those begun in the save and those without a record alike.
    EXPECT_NE(run.output.find("autoplay: 8 of 8 tasks solved"), std::string::npos) << run.output;
    // The answer has 3 letters and the save claims all 3 were revealed, so autoplay goes on with 3
    // - 1 = 2 and one letter is left to play.
    EXPECT_NE(run.output.find("warning: pets: lettersOppened 3 is not less than the answer's 3 letters; 2 is used"),
              std::string::npos)
        << run.output;
}

}  // namespace
