#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "app/CheckCommand.h"
#include "content/BuildChecker.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Json.h"

namespace fs = std::filesystem;
using content::BuildChecker;

namespace {

// The signature and header of a 20000 x 20000 PNG: all a reader needs to refuse it.
const std::string bomb("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0\x12\x34\x56\x78", 33);

// Each test works on its own copy of the clean fixture pack and breaks one thing.
class BuildCheckerTest : public ::testing::Test {
public:
    void SetUp() override {
        pack = fs::temp_directory_path() / ("pq-check-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Reset();
    }
    void TearDown() override { fs::remove_all(pack); }

    void Reset() {
        fs::remove_all(pack);
        fs::copy(PQ_FIXTURES_DIR "/content/clean", pack, fs::copy_options::recursive);
    }

    engine::Json ReadJson(const std::string& file) {
        std::ifstream in(pack / file);
        return engine::Json::parse(in);
    }
    void WriteJson(const std::string& file, const engine::Json& value) {
        std::ofstream(pack / file) << engine::DumpPretty(value);
    }
    void EditContent(const std::function<void(engine::Json&)>& edit) {
        auto json = ReadJson("StreamingAssets/english.json");
        edit(json);
        WriteJson("StreamingAssets/english.json", json);
    }
    void Picture(const std::string& file, const std::string& bytes) {
        std::ofstream(pack / "Resources" / file, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string ReadPicture(const std::string& file) {
        std::ifstream in(pack / "Resources" / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void EditSettings(const std::function<void(engine::Json&)>& edit) {
        auto json = ReadJson("settings.json");
        edit(json);
        WriteJson("settings.json", json);
    }

    fs::path pack;
};

TEST_F(BuildCheckerTest, CleanPackHasNoProblems) {
    auto report = BuildChecker(pack.string()).Run();
    EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.at(0);
    EXPECT_EQ(app::RunCheckCommand({"check", "--assets", pack.string()}), 0);
}

TEST_F(BuildCheckerTest, JpegPicturesCount) {
    fs::rename(pack / "Resources/cats/1.png", pack / "Resources/cats/1.jpg");
    EXPECT_TRUE(BuildChecker(pack.string()).Run().problems.empty());
}

TEST_F(BuildCheckerTest, EachFaultIsOneLine) {
    using J = engine::Json;
    const std::string content = "StreamingAssets/english.json: ";
    struct Case {
        const char* name;
        std::function<void(BuildCheckerTest&)> breakIt;
        std::string line;
    };
    const Case cases[] = {
        {"duplicate name", [](auto& t) { t.EditContent([](J& j) { j["tasksData"].push_back(j["tasksData"][0]); }); },
         content + "cats: category name used more than once"},
        {"mode out of range", [](auto& t) { t.EditContent([](J& j) { j["tasksData"][0]["gameType"] = 9; }); },
         content + "cats: gameType 9 is not a game mode (0 to 6)"},
        {"missing picture", [](auto& t) { fs::remove(t.pack / "Resources/cats/2.png"); },
         content + "cats, task 2: picture Resources/cats/2.png (or .jpg) missing"},
        {"missing fourth picture", [](auto& t) { fs::remove(t.pack / "Resources/four/1_4.png"); },
         content + "four, task 1: picture Resources/four/1_4.png (or .jpg) missing"},
        {"missing icon", [](auto& t) { fs::remove(t.pack / "Resources/riddles/icon.png"); },
         content + "riddles: icon picture Resources/riddles/icon.png (or .jpg) missing"},
        {"missing text", [](auto& t) { t.EditContent([](J& j) { j["gameItems"].erase(11); }); },
         content + "gameItems: text 12 (continue_button) missing"},
        {"empty answer",
         [](auto& t) { t.EditContent([](J& j) { j["tasksData"][0]["Levels"][1]["rightAnswer"] = " "; }); },
         content + "cats, task 2: rightAnswer is empty"},
        {"only blanks", [](auto& t) { t.EditContent([](J& j) { j["tasksData"][0]["Levels"][1]["rightAnswer"] = "_ _"; }); },
         content + "cats, task 2: rightAnswer is empty"},
        {"answer too long for the board",
         [](auto& t) { t.EditContent([](J& j) { j["tasksData"][0]["Levels"][0]["rightAnswer"] = std::string(41, 'a'); }); },
         content + "cats, task 1: rightAnswer has 41 characters, more than the 40 the letter board shows"},
        {"control character",
         [](auto& t) { t.EditContent([](J& j) { j["tasksData"][0]["Levels"][0]["rightAnswer"] = "tab\tby"; }); },
         content + "cats, task 1: rightAnswer has a character no letter tile can show (U+0009)"},
        {"lone combining mark",
         [](auto& t) { t.EditContent([](J& j) { j["tasksData"][0]["Levels"][0]["rightAnswer"] = "\xCC\x81lion cub"; }); },
         content + "cats, task 1: rightAnswer has a character no letter tile can show (U+0301)"},
        {"bytes that are not text in a name",
         [](auto& t) {
             std::string text;
             {
                 std::ifstream in(t.pack / "StreamingAssets/english.json");
                 text.assign(std::istreambuf_iterator<char>(in), {});
             }
             text.replace(text.find("\"All\""), 5, "\"A\xFFl\"");
             std::ofstream(t.pack / "StreamingAssets/english.json") << text;
         },
         content + "line "},
        {"wrong type in content",
         [](auto& t) { t.EditContent([](J& j) { j["tasksData"][0]["Levels"][0]["cost"] = "free"; }); },
         content + "cats, task 1: cost: expected a 32-bit whole number, found a string"},
        {"unknown group member",
         [](auto& t) { t.EditContent([](J& j) { j["subCategories"][0]["subcategories"].push_back("dogs"); }); },
         content + "subCategories \"All\": category \"dogs\" is not in tasksData"},
        {"content does not parse",
         [](auto& t) { std::ofstream(t.pack / "StreamingAssets/english.json") << "{\n\"tasksData\": [,\n"; },
         content + "line 2, column 15: "},
        {"language not packaged",
         [](auto& t) { t.EditSettings([](J& j) { j["Languages"].push_back("german"); }); },
         "StreamingAssets/german.json: (file): missing or unreadable content file of a configured language"},
        {"bad setting", [](auto& t) { t.EditSettings([](J& j) { j["startCoins"] = "lots"; }); },
         "settings.json: startCoins: expected a whole number"},
        {"missing background", [](auto& t) { fs::remove(t.pack / "Resources/UI/paper.png"); },
         "settings.json: backgroundIfOnlyText: picture Resources/UI/paper.png (or .jpg) missing"},
        {"no settings", [](auto& t) { fs::remove(t.pack / "settings.json"); }, "settings.json: (file): missing"},
        {"missing sound", [](auto& t) { fs::remove(t.pack / "Resources/Sounds/trill.wav"); },
         "Resources/Sounds: trill: sound Resources/Sounds/trill.wav (or .ogg) missing"},
        {"picture bomb", [](auto& t) { t.Picture("cats/1.png", bomb); },
         content + "cats, task 1: picture Resources/cats/1.png: 20000 x 20000 pixels, over the 4096 x 4096 limit"},
        {"picture is text", [](auto& t) { t.Picture("cats/2.png", "<html>not found</html>\n"); },
         content + "cats, task 2: picture Resources/cats/2.png: a text file, not a picture"},
        {"empty picture", [](auto& t) { t.Picture("quiz/1.png", ""); },
         content + "quiz, task 1: picture Resources/quiz/1.png: empty file"},
        {"other format", [](auto& t) { t.Picture("four/1_2.png", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x20\x08\0", 19)); },
         content + "four, task 1: picture Resources/four/1_2.png: not a PNG or JPEG picture"},
        {"truncated picture", [](auto& t) { t.Picture("cats/1.png", t.ReadPicture("cats/1.png").substr(0, 40)); },
         content + "cats, task 1: picture Resources/cats/1.png: truncated"},
        {"category outside Resources",
         [](auto& t) { t.EditContent([](J& j) { j["tasksData"].push_back(j["tasksData"][0]); j["tasksData"][4]["name"] = "../cats"; }); },
         content + "../cats: category name leaves the Resources folder; the game loads no picture of it"},
        {"setting out of range", [](auto& t) { t.EditSettings([](J& j) { j["fullLettersCount"] = 100000; }); },
         "settings.json: fullLettersCount: 100000 is outside its range 0 to 48; 48 is used"},
        {"language that is a path", [](auto& t) { t.EditSettings([](J& j) { j["Languages"].push_back("../settings"); }); },
         "settings.json: Languages: \"../settings\" is not a plain file name; the game ignores it"},
    };
    for (const Case& c : cases) {
        Reset();
        c.breakIt(*this);
        auto report = BuildChecker(pack.string()).Run();
        ASSERT_FALSE(report.problems.empty()) << c.name;
        EXPECT_EQ(report.problems[0].rfind(c.line, 0), 0u) << c.name << ": " << report.problems[0];
        if (std::string(c.name) != "no settings" && std::string(c.name) != "language not packaged") {
            EXPECT_EQ(report.problems.size(), 1u) << c.name << ": " << report.problems.back();
        }
        EXPECT_EQ(app::RunCheckCommand({"check", "--assets", pack.string()}), 1) << c.name;
    }
}

TEST_F(BuildCheckerTest, WarningsDoNotFailTheCheck) {
    EditSettings([](engine::Json& j) { j["startCoin"] = 5; });
    EditContent([](engine::Json& j) { j["gameItems"].push_back({{"key", 0}, {"value", "again"}}); });
    fs::remove(pack / "Resources/english.png");
    auto report = BuildChecker(pack.string()).Run();
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.warnings, (std::vector<std::string>{
                                   "settings.json: startCoin: unknown setting, ignored",
                                   "settings.json: Languages: flag picture Resources/english.png (or .jpg) missing",
                                   "StreamingAssets/english.json: gameItems: key 0 repeated, the first text is kept"}));
    EXPECT_EQ(app::RunCheckCommand({"check", "--assets", pack.string()}), 0);
}

// The game's own texts came after many builds were made: one a content file
// lacks is shown in English, which is worth a word but no failed build.
TEST_F(BuildCheckerTest, MissingGameTextIsAWarning) {
    EditContent([](engine::Json& j) {
        auto& items = j["gameItems"];
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]["key"] == 100) items.erase(i);
    });
    auto report = BuildChecker(pack.string()).Run();
    EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
    EXPECT_EQ(report.warnings, (std::vector<std::string>{"StreamingAssets/english.json: gameItems: text 100 (locked_hint) "
                                                         "missing; the English wording is shown"}));
    EXPECT_EQ(app::RunCheckCommand({"check", "--assets", pack.string()}), 0);
}

// Pictures are told apart by their first bytes, and names become folders by the game's rule.
TEST_F(BuildCheckerTest, JpegNamedPngPassesAndAnAbsoluteCategoryIsAWarning) {
    engine::Texture2D square(8, 8);
    square.Fill(engine::Color(1, 0, 0));
    std::vector<uint8_t> jpeg = square.EncodeToJPG();
    Picture("cats/1.png", std::string(jpeg.begin(), jpeg.end()));
    EditContent([](engine::Json& j) {
        j["tasksData"].push_back(j["tasksData"][0]);
        j["tasksData"][4]["name"] = "/cats";
    });
    auto report = BuildChecker(pack.string()).Run();
    EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
    EXPECT_EQ(report.warnings, (std::vector<std::string>{
                                   "StreamingAssets/english.json: /cats: category name is read as the folder Resources/cats"}));
}

// The game shows the answers a multiple-choice task has, so a count that does
// not fill the box of four is worth a word, not a failed build.
TEST_F(BuildCheckerTest, WrongAnswersThatDoNotFillTheBoxAreWarnings) {
    struct Case {
        std::vector<std::string> wrong;
        std::vector<std::string> warnings;
    };
    const std::string where = "StreamingAssets/english.json: quiz, task 1: ";
    const Case cases[] = {
        {{"rome", "oslo"}, {where + "expected three wrong answers, found 2: 1 of the four answer buttons stay hidden"}},
        {{"rome", "oslo", ""},
         {where + "1 empty wrong answer(s), left out",
          where + "expected three wrong answers, found 2: 1 of the four answer buttons stay hidden"}},
        {{"rome", "oslo", "bern", "kyiv"}, {where + "expected three wrong answers, found 4: 1 are left out at random"}},
    };
    for (const Case& c : cases) {
        Reset();
        EditContent([&](engine::Json& j) { j["tasksData"][1]["Levels"][0]["wrongAnswers"] = c.wrong; });
        auto report = BuildChecker(pack.string()).Run();
        EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
        EXPECT_EQ(report.warnings, c.warnings);
    }
}

// Forty characters fit, an emoji with its selector or a letter with a combining
// accent is one character, and a multiple-choice answer is never spelled.
TEST_F(BuildCheckerTest, AnswersTheBoardCanSpellPass) {
    EditContent([](engine::Json& j) {
        j["tasksData"][0]["Levels"][0]["rightAnswer"] = std::string(19, 'a') + " " + std::string(20, 'b');
        j["tasksData"][0]["Levels"][1]["rightAnswer"] = "i \xE2\x9D\xA4\xEF\xB8\x8F ny e\xCC\x81t\xC3\xA9 7-up ice_cream";
        j["tasksData"][1]["Levels"][0]["rightAnswer"] = std::string(60, 'p');
    });
    auto report = BuildChecker(pack.string()).Run();
    EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.at(0);
}

// A dotted capital I lowers to i plus a combining dot outside Turkish: a note, not a fault.
TEST_F(BuildCheckerTest, AnAnswerAPhoneKeyboardCannotTypeIsANote) {
    EditContent([](engine::Json& j) { j["tasksData"][0]["Levels"][0]["rightAnswer"] = "\xC4\xB0stanbul"; });
    auto report = BuildChecker(pack.string()).Run();
    EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_EQ(report.warnings[0], "StreamingAssets/english.json: cats, task 1: \"\xC4\xB0\" is \"i\xCC\x87\" (U+0069 U+0307) "
                                  "in lower case, which a phone keyboard cannot type; tapping its tile works");
    EXPECT_EQ(app::RunCheckCommand({"check", "--assets", pack.string()}), 0);
}

TEST_F(BuildCheckerTest, SampleBuildPasses) {
    fs::path sample = fs::path(PQ_FIXTURES_DIR) / ".." / ".." / "assets";
    if (!fs::exists(sample / "settings.json")) GTEST_SKIP() << "no sample build";
    auto report = BuildChecker(sample.string()).Run();
    EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
}

// The real program: problems on stdout, one per line, and the exit code.
TEST_F(BuildCheckerTest, ProgramPrintsProblemsAndExitsWithOne) {
    auto run = [](const fs::path& dir, std::string& out) {
        std::string command = std::string(PQ_BINARY) + " check --assets '" + dir.string() + "' 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        int status = ::pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run(pack, out), 0);
    EXPECT_EQ(out, "");
    fs::remove(pack / "Resources/quiz/1.png");
    EditContent([](engine::Json& j) { j["tasksData"][0]["gameType"] = 7; });
    out.clear();
    EXPECT_EQ(run(pack, out), 1);
    EXPECT_EQ(out,
              "StreamingAssets/english.json: cats: gameType 7 is not a game mode (0 to 6)\n"
              "StreamingAssets/english.json: quiz, task 1: picture Resources/quiz/1.png (or .jpg) missing\n");
}

// Numbers no double holds are reported where they stand; the check goes on.
TEST_F(BuildCheckerTest, NumberOutOfRangeIsReportedNotFatal) {
    std::ofstream(pack / "settings.json") << "{\n  \"Languages\": [\"english\"],\n  \"startCoins\": 1e400\n}\n";
    std::ofstream(pack / "StreamingAssets/english.json") << "{\"randomLetters\": [1e999]}";
    std::string command = std::string(PQ_BINARY) + " check --assets '" + pack.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("settings.json: line 3, column 17: startCoins: number overflow parsing '1e400'\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("StreamingAssets/english.json: line 1, column 20: randomLetters[0]: number overflow"),
              std::string::npos) << out;
}

TEST_F(BuildCheckerTest, CommandLine) {
    EXPECT_EQ(app::RunCheckCommand({"--assets=" + pack.string()}), 0);
    EXPECT_EQ(app::RunCheckCommand({"check", "--assets", (pack / "nowhere").string()}), 1);
    EXPECT_EQ(app::RunCheckCommand({"check", "--bogus"}), 2);
}

}  // namespace
