#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../support/TempFolder.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"
#include "../support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

const fs::path repository = fs::path(PQ_FIXTURES_DIR) / ".." / "..";
// The sample build's animal pictures, 1.png to 14.png.
const fs::path animals = repository / "assets" / "Resources" / "animals";

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("pq-import-" + std::to_string(::getpid()));
        testing_support::RemoveFolder(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { testing_support::RemoveFolder(folder); }

    CommandOutcome Import(const fs::path& table, const fs::path& pictures = animals, const std::string& more = "") {
        return RunGame("import --table " + table.string() + " --pictures " + pictures.string() + " --out " +
                       (folder / "build").string() + " " + more);
    }
    fs::path Table(const std::string& text, const std::string& name = "table.csv") {
        const fs::path file = folder / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    engine::Json Content(const std::string& language) {
        std::string text;
        EXPECT_TRUE(engine::AtomicFile::Read((folder / "build" / "StreamingAssets" / (language + ".json")).string(), text));
        return engine::Json::parse(text);
    }

    fs::path folder;
};

// The sample table: a task or two in every mode, in English and Russian, in
// groups. The build passes the check and autoplay solves it in both languages.
TEST_F(ImportTest, TheSampleTableMakesABuildAutoplaySolves) {
    CommandOutcome run = Import(repository / "tools" / "import-sample.csv");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("7 categories, 8 tasks, languages english, russian"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
    const std::string build = (folder / "build").string();
    CommandOutcome check = RunGame("check --assets " + build);
    EXPECT_EQ(check.code, 0) << check.output;
    for (const char* language : {"english", "russian"}) {
        CommandOutcome play = RunGame("autoplay --assets " + build + " --data-dir " + (folder / language).string() +
                                      " --language " + language);
        EXPECT_EQ(play.code, 0) << language << "\n" << play.output;
        EXPECT_NE(play.output.find("autoplay: 8 of 8 tasks solved"), std::string::npos) << play.output;
    }
    engine::Json russian = Content("russian");
    EXPECT_EQ(russian["tasksData"][0]["localizedName"], "Питомцы");
    EXPECT_EQ(russian["tasksData"][0]["Levels"][1]["rightAnswer"], "собака");
    EXPECT_EQ(russian["tasksData"][0]["Levels"][1]["cost"], 30);
    EXPECT_EQ(russian["tasksData"][5]["Levels"][0]["wrongAnswers"], engine::Json::parse(R"(["зебра","верблюд","лошадь"])"));
    EXPECT_EQ(russian["subCategories"][1]["localizedTitle"], "Головоломки");
    for (const char* picture : {"pets/1.png", "pets/2.png", "pets/icon.png", "four_pictures/1_4.png"})
        EXPECT_TRUE(fs::is_regular_file(folder / "build" / "Resources" / picture)) << picture;
    EXPECT_FALSE(fs::exists(folder / "build" / "Resources" / "flags")) << "the sample's own tasks stay behind";
}

// A BMP picture: the smallest file SDL_image reads that the game does not.
std::string Bmp(int side) {
    const int row = side * 3 + (4 - side * 3 % 4) % 4;
    const int size = 54 + row * side;
    std::string b(static_cast<size_t>(size), '\0');
    auto put = [&](int at, int value, int bytes) {
        for (int i = 0; i < bytes; ++i) b[static_cast<size_t>(at + i)] = static_cast<char>(value >> (8 * i) & 0xFF);
    };
    b[0] = 'B', b[1] = 'M';
    put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, side, 4), put(22, side, 4), put(26, 1, 2), put(28, 24, 2);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) put(54 + y * row + x * 3, x * 255 / side, 1);
    return b;
}

// A table as a spreadsheet saves it: tab-separated with a byte-order mark and
// CRLF line ends, or comma-separated with quoted fields that hold commas,
// quotes and line breaks; a BMP picture is re-encoded as PNG.
TEST_F(ImportTest, ReadsTablesAsSpreadsheetsWriteThem) {
    fs::create_directories(folder / "pictures");
    fs::copy_file(animals / "1.png", folder / "pictures" / "cat.png");
    std::ofstream(folder / "pictures" / "dog picture.bmp", std::ios::binary) << Bmp(64);
    const std::string tsv = "\xEF\xBB\xBF" "category\tmode\tanswer\tpicture\tdescription\r\n"
                            "Pets\tletters\tcat\tcat.png\t\"soft,\t\"\"warm\"\"\"\r\n"
                            "Pets\tletters\tdog\tdog picture.bmp\t\r\n";
    CommandOutcome run = Import(Table(tsv, "pets.TSV"), folder / "pictures");
    ASSERT_EQ(run.code, 0) << run.output;
    engine::Json english = Content("english");
    EXPECT_EQ(english["tasksData"][0]["name"], "pets");
    EXPECT_EQ(english["tasksData"][0]["Levels"][0]["imageDescription"], "soft,\t\"warm\"");
    std::string png;
    ASSERT_TRUE(engine::AtomicFile::Read((folder / "build" / "Resources" / "pets" / "2.png").string(), png));
    EXPECT_EQ(png.substr(1, 3), "PNG");

    testing_support::RemoveFolder(folder / "build");
    const std::string csv = "category,mode,answer,picture,description\r\n"
                            "\"Pets, big and small\",letters,cat,cat.png,\"It says \"\"meow\"\",\r\nthen sleeps.\"\r\n"
                            "\"Pets, big and small\",letters,dog,cat.png,\r\n";
    run = Import(Table(csv), folder / "pictures");
    ASSERT_EQ(run.code, 0) << run.output;
    english = Content("english");
    EXPECT_EQ(english["tasksData"][0]["localizedName"], "Pets, big and small");
    EXPECT_EQ(english["tasksData"][0]["name"], "pets_big_and_small");
    EXPECT_EQ(english["tasksData"][0]["Levels"][0]["imageDescription"], "It says \"meow\",\r\nthen sleeps.");
    EXPECT_EQ(english["tasksData"][0]["Levels"].size(), 2u);
}

struct Mistake {
    const char* table;
    const char* says;
};

class ImportMistakeTest : public ImportTest, public ::testing::WithParamInterface<Mistake> {};

// Each mistake is named by its row and column, and nothing is written.
TEST_P(ImportMistakeTest, NamesTheRowAndColumn) {
    CommandOutcome run = Import(Table(GetParam().table));
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find(GetParam().says), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("nothing was written"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(folder / "build"));
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("import"), std::string::npos) << entry.path();
}

#define HEAD "category,mode,answer,answer:russian,picture,wrong,riddle\n"
INSTANTIATE_TEST_SUITE_P(
    Tables, ImportMistakeTest,
    ::testing::Values(
        Mistake{HEAD "Pets,letters,cat,,1.png,,\n", "row 2, answer:russian: empty"},
        Mistake{HEAD "Pets,letters,cat,кошка,1.png,,\nPets,letters,,собака,2.png,,\n", "row 3, answer: empty"},
        Mistake{HEAD "Pets,painting,cat,кошка,1.png,,\n", "row 2, mode: \"painting\" is not a mode; one of letters"},
        Mistake{HEAD "Pets,letters,cat,кошка,1.png,,\nPets,pixel,dog,собака,2.png,,\n",
                "row 3, mode: the category Pets is played in one mode, letters (row 2)"},
        Mistake{HEAD "Pets,letters,cat,кошка,missing.png,,\n", "row 2, picture: missing.png: not in "},
        Mistake{HEAD "Pets,letters,cat,кошка,../1.png,,\n", "row 2, picture: \"../1.png\" is not a file name"},
        Mistake{HEAD "Pets,four,cat,кошка,1.png;2.png,,\n", "row 2, picture: four wants 4 pictures separated by \";\", found 2"},
        Mistake{HEAD "Pets,choice,cat,кошка,1.png,dog;cow,\n", "row 2, wrong: a choice task wants 3 wrong answers"},
        Mistake{HEAD "Pets,text,cat,кошка,1.png,,\n", "row 2, riddle: empty; a text task shows its riddle"},
        Mistake{HEAD "Pets,letters,cat,кошка,1.png,,\nPets,letters,\"dog,собака,2.png,,\n", "row 3: a quote out of place"},
        Mistake{HEAD "Pets,letters,cat,кошка,1.png,,\nPets,letters,d\"o\"g,собака,2.png,,\n", "row 3: a quote out of place"},
        Mistake{HEAD "Pets,letters,c\x01t,кошка,1.png,,\n", "row 2, answer: rightAnswer has a character no letter tile can show"},
        Mistake{"category,mode,answer,picture,answer:german\nPets,letters,cat,1.png,katze\n",
                "row 1, answer:german: the build has no interface texts in german"},
        Mistake{"category,mode,answer,picture,colour\nPets,letters,cat,1.png,red\n", "row 1, colour: not a column"},
        Mistake{"category,mode,picture\nPets,letters,1.png\n", "row 1: no column answer"},
        Mistake{"category,mode,answer,picture,cost\nPets,letters,cat,1.png,lots\n",
                "row 2, cost: \"lots\" is not a whole number of coins"}));

// Another build gives the settings, art and interface texts; its own tasks stay behind.
TEST_F(ImportTest, TakesWhatItNeedsFromTheBuildItIsGiven) {
    ASSERT_EQ(Import(repository / "tools" / "import-sample.csv").code, 0);
    fs::rename(folder / "build", folder / "animals");
    const fs::path table = Table("category,mode,answer,picture\nBirds,letters,owl,1.png\n");
    CommandOutcome run = Import(table, animals, "--from " + (folder / "animals").string());
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(fs::exists(folder / "build" / "Resources" / "birds" / "1.png"));
    EXPECT_TRUE(fs::exists(folder / "build" / "Resources" / "Sounds"));
    EXPECT_FALSE(fs::exists(folder / "build" / "Resources" / "pets")) << "the tasks of --from stay behind";
    EXPECT_EQ(Content("english")["gameItems"], engine::Json::parse([&] {
                  std::string text;
                  engine::AtomicFile::Read((folder / "animals" / "StreamingAssets" / "english.json").string(), text);
                  return text;
              }())["gameItems"]);
    EXPECT_EQ(RunGame("check --assets " + (folder / "build").string()).code, 0);
}

// What the command line itself gets wrong.
TEST_F(ImportTest, RefusesAMalformedCall) {
    EXPECT_EQ(RunGame("import --table x.csv --pictures .").code, 2);
    CommandOutcome wrongKind = Import(Table("category\n", "table.xlsx"));
    EXPECT_EQ(wrongKind.code, 1);
    EXPECT_NE(wrongKind.output.find("a table is a .csv or .tsv file"), std::string::npos) << wrongKind.output;
    fs::create_directories(folder / "build" / "old");
    CommandOutcome existing = Import(repository / "tools" / "import-sample.csv");
    EXPECT_EQ(existing.code, 1);
    EXPECT_NE(existing.output.find("already exists"), std::string::npos) << existing.output;
    EXPECT_TRUE(fs::exists(folder / "build" / "old"));
}

}  // namespace
