/*
 * Runs the game's preview command with one command line after another and judges it by its exit
 * code, its printed output and the pictures it leaves on disk. The fixture gives a test a scratch
 * folder holding a data folder; Save puts a saves.json there and Run points the command at it, so
 * a save has to be written before the run that should show it. Pictures are compared byte for
 * byte, or measured by how far apart their colour changes lie. One test also builds its own asset
 * folders to vary a single setting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "../support/TempFolder.h"
#include "content/DataToSave.h"
#include "content/SaveManager.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"
#include "../support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

using Outcome = CommandOutcome;

Outcome Preview(const std::string& arguments) { return RunGame("preview " + arguments); }

class PreviewTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running side by side out of each other's
    // files. The folder is removed first because an earlier process with the same id may have left
    // one behind.
    void SetUp() override {
        folder = (fs::temp_directory_path() / ("pq-preview-test-" + std::to_string(::getpid()))).string();
        testing_support::RemoveFolder(folder);
        data = folder + "/data";
        fs::create_directories(data);
    }
    void TearDown() override { testing_support::RemoveFolder(folder); }

    // A data folder whose save holds this record for its category.
    void Save(const content::LevelInfo& record) {
        // The new save replaces the whole file, so after a second call the first record is gone
        // and its category counts as unsaved again.
        content::DataToSave save;
        save.coinsCount = 400;
        save.levelsInfo.push_back(std::make_shared<content::LevelInfo>(record));
        ASSERT_TRUE(engine::AtomicFile::Write(data + "/saves.json", content::SaveManager::Encode(save)));
    }
    // The values are joined with plain spaces and no quoting. For a single picture out is the file
    // to write; with "--task all" in more it is a folder.
    Outcome Run(const std::string& category, const std::string& out, const std::string& more = "") {
        return Preview("--data-dir " + data + " --category " + category + " --screen 540x960 --out " + out + " " + more);
    }
    // The shortest stretch of one colour between two colour changes along the
    // rows of the picture's middle (on a 540x960 screen): at least a block on
    // a mosaic, a few pixels on a sharp picture.
    static int ShortestRun(const std::string& file) {
        std::string bytes;
        EXPECT_TRUE(engine::AtomicFile::Read(file, bytes)) << file;
        engine::Texture2D t;
        EXPECT_TRUE(t.LoadImage(bytes)) << file;
        // Starting at the full width means that a picture without two colour changes in a row
        // returns 540 on a 540 pixel wide screen.
        int shortest = t.width();
        for (int top = 160; top < 440; top += 3) {
            // The texture counts its rows from the bottom while top counts from the top: in a
            // picture 960 high, top 160 is row 799.
            const int y = t.height() - 1 - top;
            int last = -1;
            for (int x = 90; x < 450; ++x) {
                engine::Color32 a = t.GetPixel32(x, y), b = t.GetPixel32(x + 1, y);
                // The differences of the three channels are summed, and up to 24 passes as the
                // same colour: 10 + 8 + 6 is ignored, one step more is a change.
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 24) continue;
                // The stretch before a row's first change is cut off by the margin at x 90, so it
                // is not measured. Changes at 120 and 156 give 36.
                if (last >= 0) shortest = std::min(shortest, x - last);
                last = x;
            }
        }
        return shortest;
    }
    // An unreadable file also gives false, so a test that expects two pictures to differ must
    // first assert that both runs succeeded.
    static bool SameFile(const std::string& a, const std::string& b) {
        std::string x, y;
        return engine::AtomicFile::Read(a, x) && engine::AtomicFile::Read(b, y) && x == y;
    }

    std::string folder, data;
};

// Exit code 2 goes with a command line that is incomplete or malformed, 1 with a well-formed one
// that names a category or task the content does not have.
struct BadAsk {
    const char* arguments;
    int code;
    const char* says;
};

class PreviewArgumentsTest : public PreviewTest, public ::testing::WithParamInterface<BadAsk> {};

TEST_P(PreviewArgumentsTest, SaysWhatIsWrong) {
    // The data folder and output file are valid, which leaves the case's own arguments as the
    // reason for the refusal.
    Outcome run = Preview(std::string(GetParam().arguments) + " --data-dir " + data + " --out " + folder + "/x.png");
    EXPECT_EQ(run.code, GetParam().code) << run.output;
    EXPECT_NE(run.output.find(GetParam().says), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(folder + "/x.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Asks, PreviewArgumentsTest,
    ::testing::Values(BadAsk{"--category nope", 1, "no category named nope"},
                      BadAsk{"--category fruit_food --task 99", 1, "category fruit_food has tasks 1 to 14, not 99"},
                      BadAsk{"--category fruit_food --task 0", 2, "--task wants a task number from 1 or all"},
                      BadAsk{"--task 1", 2, "--category NAME is needed"},
                      BadAsk{"--category fruit_food --screen 10", 2, "--screen wants WIDTHxHEIGHT"}));

// The saved stage decides what the preview shows: three sharpenings bought show
// the sharp picture. The player's data folder is left exactly as it was.
TEST_F(PreviewTest, ShowsTheSavedSharpening) {
    content::LevelInfo fresh("fruit_food", 2);
    Save(fresh);
    // This picture has to be drawn before the second Save, which overwrites the record it shows.
    Outcome coarse = Run("fruit_food", folder + "/coarse.png");
    ASSERT_EQ(coarse.code, 0) << coarse.output;
    content::LevelInfo sharp = fresh;
    sharp.openedPictures = 3;
    Save(sharp);
    std::string before;
    // Read after the last Save, so a difference found later can come only from the preview run in
    // between.
    ASSERT_TRUE(engine::AtomicFile::Read(data + "/saves.json", before));
    Outcome run = Run("fruit_food", folder + "/sharp.png");
    ASSERT_EQ(run.code, 0) << run.output;
    // 440 / 12 is about 36.7 pixels a block; 30 leaves room for rounding.
    EXPECT_GE(ShortestRun(folder + "/coarse.png"), 30) << "12 blocks across about 440 pixels";
    EXPECT_LT(ShortestRun(folder + "/sharp.png"), 15);
    std::string after;
    ASSERT_TRUE(engine::AtomicFile::Read(data + "/saves.json", after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator{}), 1) << "nothing written beside the save";
}

// Removed planks and a scratch mask in the save show in the preview.
TEST_F(PreviewTest, ShowsHolesAndScratches) {
    // Nothing is saved yet, so this is the untouched picture to compare with.
    ASSERT_EQ(Run("vehicles", folder + "/planks.png").code, 0);
    content::LevelInfo shot("vehicles", 1);
    shot.openedPlanks = std::vector<int32_t>{0, 6, 12, 18, 24};
    Save(shot);
    ASSERT_EQ(Run("vehicles", folder + "/holes.png").code, 0);
    EXPECT_FALSE(SameFile(folder + "/planks.png", folder + "/holes.png"));

    // The save now holds a record for vehicles alone, so animals is still drawn without one.
    ASSERT_EQ(Run("animals", folder + "/covered.png").code, 0);
    engine::Texture2D mask(512, 512);
    mask.Fill(engine::Color::White());
    std::vector<uint8_t> png = mask.EncodeToPNG();
    // The length is passed explicitly because PNG data contains zero bytes, which would end a C
    // string early.
    ASSERT_TRUE(engine::AtomicFile::Write(data + "/animalsmask.png",
                                          std::string_view(reinterpret_cast<const char*>(png.data()), png.size())));
    content::LevelInfo scratched("animals", 1);
    scratched.maskPath = data + "/animalsmask.png";
    Save(scratched);
    Outcome run = Run("animals", folder + "/revealed.png");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_FALSE(SameFile(folder + "/covered.png", folder + "/revealed.png"));
}

// Every task of a category at once, one picture each.
TEST_F(PreviewTest, AllTasksIntoAFolder) {
    Outcome run = Run("vehicles", folder + "/all", "--task all");
    ASSERT_EQ(run.code, 0) << run.output;
    for (int task = 1; task <= 14; ++task)
        EXPECT_TRUE(fs::exists(folder + "/all/vehicles-" + std::to_string(task) + ".png")) << task;
}

// Each picture of a batch is the task's own: the same as the task drawn alone,
// from an empty data folder and from one where the category is half solved.
TEST_F(PreviewTest, EachPictureOfABatchIsItsTaskAlone) {
    // 0 stands for no save at all and has to come first, since the file written for 8 stays in the
    // data folder.
    for (int saved : {0, 8}) {
        if (saved) Save(content::LevelInfo("flags", saved));
        const std::string all = folder + "/all" + std::to_string(saved);
        Outcome run = Run("flags", all, "--task all");
        ASSERT_EQ(run.code, 0) << run.output;
        // With the save at 8 these tasks lie before, at and after the saved one.
        for (int task : {1, 8, 11}) {
            const std::string alone = folder + "/alone.png";
            ASSERT_EQ(Run("flags", alone, "--task " + std::to_string(task)).code, 0);
            EXPECT_TRUE(SameFile(alone, all + "/flags-" + std::to_string(task) + ".png"))
                << "task " << task << ", saved at " << saved;
        }
    }
}

// The rate popup a build schedules after every task is not drawn over the task.
TEST_F(PreviewTest, NoScheduledPopupOverTheTask) {
    const fs::path sample = fs::path(PQ_FIXTURES_DIR) / ".." / ".." / "assets";
    auto build = [&](const std::string& name, bool ratePopup) {
        const fs::path assets = fs::path(folder) / name;
        fs::create_directories(assets);
        // Everything but settings.json is linked, so writing the changed settings cannot reach the
        // sample's own file through a link. The targets are made absolute because a relative one
        // would be resolved from the link's folder.
        for (const auto& entry : fs::directory_iterator(sample))
            if (entry.path().filename() != "settings.json")
                fs::create_symlink(fs::absolute(entry.path()), assets / entry.path().filename());
        std::string settings;
        EXPECT_TRUE(engine::AtomicFile::Read((sample / "settings.json").string(), settings));
        engine::Json json = engine::Json::parse(settings);
        json["isRatePopupNeeded"] = ratePopup;
        // Set to 1 in both builds, so isRatePopupNeeded is the one value in which they differ.
        json["afterEeachLevel"] = 1;
        EXPECT_TRUE(engine::AtomicFile::Write((assets / "settings.json").string(), json.dump()));
        return assets.string();
    };
    const std::string withPopup = build("rate", true), without = build("norate", false);
    for (const auto& [assets, out] : {std::pair{withPopup, "/rate.png"}, std::pair{without, "/norate.png"}}) {
        Outcome run = Run("flags", folder + out, "--task 2 --assets " + assets);
        ASSERT_EQ(run.code, 0) << run.output;
    }
    EXPECT_TRUE(SameFile(folder + "/rate.png", folder + "/norate.png"));
}

}  // namespace
