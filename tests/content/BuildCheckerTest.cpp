/*
 * Runs the build checker over a small content pack and compares its findings, word for word in
 * most tests, with the expected lines. Each test starts from a fresh copy of the fixture, changes
 * its JSON, pictures or sounds on disk, and then lets the checker read the folder again, so edits
 * must be written and closed before a run. Findings come in two lists: a problem makes the check
 * command return 1, while warnings alone leave it at 0. Table tests restore the copy between cases
 * so that changes never add up. Two tests start the built program through a pipe to see its real
 * output and exit code.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "../support/TempFolder.h"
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
        // The process id and the test name together make the folder unique, so test programs
        // running side by side do not edit each other's pack.
        pack = fs::temp_directory_path() / ("pq-check-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Reset();
    }
    void TearDown() override { testing_support::RemoveFolder(pack); }

    // Brings the pack back to the clean fixture. The old folder has to go first: a plain recursive
    // copy fails on files that already exist, and files a case had added would stay behind. On the
    // first call from SetUp there is normally nothing to remove.
    void Reset() {
        testing_support::RemoveFolder(pack);
        fs::copy(PQ_FIXTURES_DIR "/content/clean", pack, fs::copy_options::recursive);
    }

    engine::Json ReadJson(const std::string& file) {
        std::ifstream in(pack / file);
        return engine::Json::parse(in);
    }
    void WriteJson(const std::string& file, const engine::Json& value) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and a checker run on the next line sees all of it.
        std::ofstream(pack / file) << engine::DumpPretty(value);
    }
    // Reads the whole English content file, hands it to the caller to change in place, and writes
    // all of it back. Only values a JSON tree can hold can be made this way; cases that need
    // malformed text write the file themselves.
    void EditContent(const std::function<void(engine::Json&)>& edit) {
        auto json = ReadJson("StreamingAssets/english.json");
        edit(json);
        WriteJson("StreamingAssets/english.json", json);
    }
    // Replaces a picture's bytes but keeps its name, so the extension and the real format can be
    // made to disagree. Binary mode and the explicit string length let zero bytes through
    // unchanged.
    void Picture(const std::string& file, const std::string& bytes) {
        std::ofstream(pack / "Resources" / file, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string ReadPicture(const std::string& file) {
        std::ifstream in(pack / "Resources" / file, std::ios::binary);
        // Stream buffer iterators take every byte, white space and zeros included, which formatted
        // reading would not.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void EditSettings(const std::function<void(engine::Json&)>& edit) {
        auto json = ReadJson("settings.json");
        edit(json);
        WriteJson("settings.json", json);
    }

    // Public, like the helpers, because the case tables hold lambdas that take the fixture as
    // BuildCheckerTest&. The test bodies live in derived classes, and C++ does not let those reach
    // protected members through a reference to the base.
    fs::path pack;
};

TEST_F(BuildCheckerTest, CleanPackHasNoProblems) {
    auto report = BuildChecker(pack.string()).Run();
    // The text after << is evaluated only when the expectation fails, so at(0) is never called on
    // the empty list of a passing run. The same pattern is used throughout these tests.
    EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.at(0);
    EXPECT_EQ(app::RunCheckCommand({"check", "--assets", pack.string()}), 0);
}

TEST_F(BuildCheckerTest, JpegPicturesCount) {
    // Only the name changes; the bytes are still those of the .png file. The checker therefore has
    // to look for the .jpg name too and must not insist that the extension matches the format.
    fs::rename(pack / "Resources/cats/1.png", pack / "Resources/cats/1.jpg");
    EXPECT_TRUE(BuildChecker(pack.string()).Run().problems.empty());
}

TEST_F(BuildCheckerTest, EachFaultIsOneLine) {
    using J = engine::Json;
    // Content problems begin with the file's path inside the pack, then the place in it. Settings
    // problems begin with settings.json instead, so those cases spell out their whole line.
    const std::string content = "StreamingAssets/english.json: ";
    struct Case {
        const char* name;
        std::function<void(BuildCheckerTest&)> breakIt;
        std::string line;
    };
    // The fixture's tasksData holds cats, quiz, riddles and four at indexes 0 to 3, so a category
    // pushed at the end is index 4. Tasks are numbered from 1 in messages: Levels[1] is "task 2".
    // In the case that does not parse, the second line is "tasksData": [, and the stray comma is
    // its 15th character, after 11 for the quoted name, the colon, the space and the bracket.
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
             // This case edits the raw text, because the bad byte has to stand in the file exactly
             // as given.
             std::string text;
             {
                 // The inner block closes the reading stream before the same file is opened for
                 // writing below.
                 std::ifstream in(t.pack / "StreamingAssets/english.json");
                 text.assign(std::istreambuf_iterator<char>(in), {});
             }
             // Five bytes are replaced by five: the two quotes and three characters between them.
             // The byte FF can never occur in UTF-8, and the hex escape ends before the l because
             // l is not a hex digit.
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
        {"categories that never unlock", [](auto& t) { t.EditSettings([](J& j) { j["unlockStep"] = 0; }); },
         "settings.json: unlockStep: 0 is outside its range 1 to 1000000; 1 is used"},
        {"language that is a path", [](auto& t) { t.EditSettings([](J& j) { j["Languages"].push_back("../settings"); }); },
         "settings.json: Languages: \"../settings\" is not a plain file name; the game ignores it"},
    };
    for (const Case& c : cases) {
        // Without this the fault of the previous case would still be in the pack and could be the
        // first problem reported.
        Reset();
        c.breakIt(*this);
        auto report = BuildChecker(pack.string()).Run();
        // An assertion, not an expectation: the next line reads problems[0], which must exist.
        ASSERT_FALSE(report.problems.empty()) << c.name;
        EXPECT_EQ(report.problems[0].rfind(c.line, 0), 0u) << c.name << ": " << report.problems[0];
        // For these two cases only the first line is fixed; how many others follow is left open.
        // In all other cases one fault must give exactly one line, so a checker change that
        // reports a fault twice fails here.
        if (std::string(c.name) != "no settings" && std::string(c.name) != "language not packaged") {
            EXPECT_EQ(report.problems.size(), 1u) << c.name << ": " << report.problems.back();
        }
        EXPECT_EQ(app::RunCheckCommand({"check", "--assets", pack.string()}), 1) << c.name;
    }
}

TEST_F(BuildCheckerTest, WarningsDoNotFailTheCheck) {
    // The misspelled name is added beside the real startCoins, which keeps its valid value, so
    // nothing but the unknown key is reported.
    EditSettings([](engine::Json& j) { j["startCoin"] = 5; });
    EditContent([](engine::Json& j) { j["gameItems"].push_back({{"key", 0}, {"value", "again"}}); });
    fs::remove(pack / "Resources/english.png");
    auto report = BuildChecker(pack.string()).Run();
    EXPECT_TRUE(report.problems.empty());
    // The whole list is compared, so order counts as well: findings about the settings, flag
    // pictures included, come before those about the content file.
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
        // The size is read again on each round, so the loop still ends inside the array after a
        // record has been erased.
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
    // A real JPEG is encoded here and stored under a .png name, the reverse of the renamed picture
    // in JpegPicturesCount.
    engine::Texture2D square(8, 8);
    square.Fill(engine::Color(1, 0, 0));
    std::vector<uint8_t> jpeg = square.EncodeToJPG();
    Picture("cats/1.png", std::string(jpeg.begin(), jpeg.end()));
    EditContent([](engine::Json& j) {
        j["tasksData"].push_back(j["tasksData"][0]);
        j["tasksData"][4]["name"] = "/cats";
        // The copy would otherwise keep the order number of cats, and two categories sharing one
        // place bring a warning of their own, which would spoil the exact list below.
        j["tasksData"][4]["orderNumber"] = 5;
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
    // The box holds the right answer and three wrong ones. With two wrong answers 1 + 2 = 3
    // buttons are filled and 4 - 3 = 1 stays hidden. An empty string is dropped before counting,
    // so the second case also finds 2 and gets both warnings. With four wrong answers 4 - 3 = 1 is
    // left out.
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
        // 19 letters, one space and 20 letters make exactly 40, the longest answer allowed, so the
        // space is counted too. The 41 letters in EachFaultIsOneLine are the first length refused.
        j["tasksData"][0]["Levels"][0]["rightAnswer"] = std::string(19, 'a') + " " + std::string(20, 'b');
        j["tasksData"][0]["Levels"][1]["rightAnswer"] = "i \xE2\x9D\xA4\xEF\xB8\x8F ny e\xCC\x81t\xC3\xA9 7-up ice_cream";
        // Index 1 is the quiz category. Sixty characters would be a problem for a spelled answer,
        // as in cats, but here they exceed only the 32 of the button.
        j["tasksData"][1]["Levels"][0]["rightAnswer"] = std::string(60, 'p');
    });
    auto report = BuildChecker(pack.string()).Run();
    EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
    // A choice is never spelled on the board, but its button shows two readable lines at most.
    EXPECT_EQ(report.warnings, (std::vector<std::string>{"StreamingAssets/english.json: quiz, task 1: rightAnswer has 60 "
                                                         "characters, more than the 32 its button shows readably"}));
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

// Rules a build runs with but an author should see: each case breaks one thing
// and expects exactly these warnings, and the check still passes.
TEST_F(BuildCheckerTest, WhatTheGameCopesWithIsAWarningNamingTheField) {
    using J = engine::Json;
    const std::string content = "StreamingAssets/english.json: ";
    // Finds a text by its key, since key and position are not the same: key 37 stands at index 36,
    // which is why the expected warning names both. A key that is not in the file changes nothing.
    auto setText = [](J& j, int key, const std::string& value) {
        for (J& item : j["gameItems"])
            if (item["key"] == key) item["value"] = value;
    };
    std::string cyrillic24;
    // 24 characters but 48 bytes. The limit is 24, so the case using this text passes only if the
    // checker counts characters.
    for (int i = 0; i < 24; ++i) cyrillic24 += "\xD1\x91";  // "ё", two bytes, one character
    struct Case {
        const char* name;
        std::function<void(BuildCheckerTest&)> change;
        std::vector<std::string> warnings;
    };
    // Several cases come in pairs around a limit: 25 characters warn where 24 pass, and "00:60:00"
    // warns where "23:59:59" passes. The pixel stages must rise strictly, so 20 after 20 is
    // reported just like 24 after 25. An empty list means that no warning at all may appear. The
    // lambdas capture setText and cyrillic24 by reference, so both must outlive the table.
    const Case cases[] = {
        {"a button text one over", [&](auto& t) { t.EditContent([&](J& j) { setText(j, 0, std::string(25, 'p')); }); },
         {content + "gameItems[0]: text 0 (play_button) has 25 characters, more than the 24 its place holds"}},
        {"a button text that fills its place, in two-byte letters",
         [&](auto& t) { t.EditContent([&](J& j) { setText(j, 0, cyrillic24); }); }, {}},
        {"a pointer text", [&](auto& t) { t.EditContent([&](J& j) { setText(j, 37, std::string(49, 'h')); }); },
         {content + "gameItems[36]: text 37 (education_hints) has 49 characters, more than the 48 its place holds"}},
        {"a dialog text", [&](auto& t) { t.EditContent([&](J& j) { setText(j, 4, std::string(200, 'a')); }); }, {}},
        {"two categories in one place",
         [](auto& t) { t.EditContent([](J& j) { j["tasksData"][3]["orderNumber"] = 2; }); },
         {content + "four: orderNumber 2 is also that of \"quiz\": the browser and the unlocking order the two by "
                    "their place in the file"}},
        {"equal pixel stages", [](auto& t) { t.EditSettings([](J& j) { j["pixelateThird"] = 20; }); },
         {"settings.json: pixelateThird: 20 is not above pixelateSecond (20): that sharpening does not make the "
          "picture finer"}},
        {"a first stage too coarse to step down from",
         [](auto& t) { t.EditSettings([](J& j) { j["pixelateFirst"] = 9; }); },
         {"settings.json: pixelateFirst: 9 is below 10: the first sharpening steps nine grids coarser and stops at "
          "one block"}},
        {"a final stage below the third", [](auto& t) { t.EditSettings([](J& j) { j["finalImage"] = 24; }); },
         {"settings.json: finalImage: 24 is not above pixelateThird (25): that sharpening does not make the picture "
          "finer"}},
        {"a cooldown in words",
         [](auto& t) { t.EditSettings([](J& j) { j["AdsIapSettings"]["delayBetweenAds"] = "5 minutes"; }); },
         {"settings.json: AdsIapSettings.delayBetweenAds: \"5 minutes\" is not a time \"hh:mm:ss\" (hours 00 to 23, "
          "minutes and seconds 00 to 59)"}},
        {"sixty minutes", [](auto& t) { t.EditSettings([](J& j) { j["AdsIapSettings"]["delayBetweenAds"] = "00:60:00"; }); },
         {"settings.json: AdsIapSettings.delayBetweenAds: \"00:60:00\" is not a time \"hh:mm:ss\" (hours 00 to 23, "
          "minutes and seconds 00 to 59)"}},
        {"the longest cooldown", [](auto& t) { t.EditSettings([](J& j) { j["AdsIapSettings"]["delayBetweenAds"] = "23:59:59"; }); },
         {}},
    };
    for (const Case& c : cases) {
        Reset();
        c.change(*this);
        auto report = BuildChecker(pack.string()).Run();
        EXPECT_TRUE(report.problems.empty()) << c.name << ": " << report.problems.at(0);
        EXPECT_EQ(report.warnings, c.warnings) << c.name;
        EXPECT_EQ(app::RunCheckCommand({"check", "--assets", pack.string()}), 0) << c.name;
    }
}

// Keys in another order read the same; the warning points at the line of the
// first key out of place and counts the other records like it.
TEST_F(BuildCheckerTest, KeysOutOfTheWrittenOrderAreAWarningWithTheLine) {
    EditContent([](engine::Json& j) {
        for (engine::Json* task : {&j["tasksData"][0]["Levels"][0], &j["tasksData"][0]["Levels"][1]}) {
            // Starts the new object with cost, then the loop appends the other keys in their old
            // order. This works only because the JSON type keeps keys in the order they were
            // inserted; with sorted keys the test would have nothing to detect.
            engine::Json reordered = {{"cost", (*task)["cost"]}};
            for (const auto& [key, value] : task->items())
                if (key != "cost") reordered[key] = value;
            *task = reordered;
        }
        engine::Json item = {{"value", "play"}, {"key", 0}};
        j["gameItems"][0] = item;
    });
    // The expected line numbers are worked out from the file as written, so the test does not
    // depend on how the JSON is laid out.
    std::string text;
    {
        std::ifstream in(pack / "StreamingAssets/english.json");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto lineOf = [&](size_t offset) { return std::to_string(1 + std::count(text.begin(), text.begin() + offset, '\n')); };
    // The quotes are part of the search, so "orderNumber" is not taken for it. In the reordered
    // task number comes right after cost and is thus the first key out of place. The second task
    // has the same fault and becomes the "1 more like it".
    const size_t firstTask = text.find("\"number\"");
    const size_t firstText = text.find("\"key\"");
    auto report = BuildChecker(pack.string()).Run();
    EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
    EXPECT_EQ(report.warnings,
              (std::vector<std::string>{
                  "StreamingAssets/english.json: line " + lineOf(firstTask) +
                      ": cats, task 1: \"number\" stands after \"cost\"; the game writes number, rightAnswer, "
                      "imageText, imageDescription, wrongAnswers, cost (and 1 more like it)",
                  "StreamingAssets/english.json: line " + lineOf(firstText) +
                      ": gameItems[0]: \"key\" stands after \"value\"; the game writes key, value"}));
}

// A second language plays the categories of the first: by name, in the same
// mode and place, with as many tasks, since pictures and saves go by the name.
TEST_F(BuildCheckerTest, LanguagesThatPlayOtherCategoriesAreProblems) {
    using J = engine::Json;
    const std::string russian = "StreamingAssets/russian.json: ";
    struct Case {
        const char* name;
        std::function<void(J&)> change;
        std::vector<std::string> problems;
        std::vector<std::string> warnings;
    };
    // Each case changes the Russian file only, and English is the reference it is held against.
    // Cats has game type 0 and two tasks there, so setting type 1 and erasing one task gives two
    // separate lines. Riddles moves from place 3 to 7, which no other category uses.
    const Case cases[] = {
        {"the same", [](J&) {}, {}, {}},
        {"another mode, place and count",
         [](J& j) {
             j["tasksData"][0]["gameType"] = 1;
             j["tasksData"][0]["Levels"].erase(1);
             j["tasksData"][2]["orderNumber"] = 7;
         },
         {russian + "cats: gameType 1, but 0 in english.json", russian + "cats: Levels: 1 task(s), but 2 in english.json",
          russian + "riddles: orderNumber 7, but 3 in english.json"},
         {}},
        {"a category left out",
         [](J& j) {
             j["tasksData"].erase(3);
             // The group must lose the category as well. Otherwise it would name one that is not
             // in tasksData, which is a problem of its own. The price is that the group now
             // differs from the English one, hence the expected warning.
             j["subCategories"][0]["subcategories"].erase(3);
         },
         {russian + "four: the category of english.json is missing"},
         {russian + "subCategories[0]: icon or categories differ from group 0 of english.json"}},
    };
    for (const Case& c : cases) {
        Reset();
        EditSettings([](J& j) { j["Languages"].push_back("russian"); });
        // A configured language without a flag picture brings a warning, so the new language
        // borrows the English flag to keep the lists exact.
        fs::copy_file(pack / "Resources/english.png", pack / "Resources/russian.png");
        J other = ReadJson("StreamingAssets/english.json");
        c.change(other);
        WriteJson("StreamingAssets/russian.json", other);
        auto report = BuildChecker(pack.string()).Run();
        EXPECT_EQ(report.problems, c.problems) << c.name;
        EXPECT_EQ(report.warnings, c.warnings) << c.name;
    }
}

// A build that shows off the game asks for every mode; the fixture leaves three out.
TEST_F(BuildCheckerTest, EveryModeIsAskedForOnlyWhenWanted) {
    EXPECT_EQ(app::RunCheckCommand({"check", "--assets", pack.string()}), 0);
    auto report = BuildChecker(pack.string(), {.everyMode = true}).Run();
    // Modes 1, 2 and 3 have no category in the fixture. These lines name the folder instead of one
    // file, and they follow the order of the mode numbers.
    EXPECT_EQ(report.problems, (std::vector<std::string>{"StreamingAssets: gameType: no category plays the mode Pixel (1)",
                                                         "StreamingAssets: gameType: no category plays the mode Erasure (2)",
                                                         "StreamingAssets: gameType: no category plays the mode Planks (3)"}));
    EXPECT_EQ(app::RunCheckCommand({"check", "--assets", pack.string(), "--every-mode"}), 1);
}

TEST_F(BuildCheckerTest, SampleBuildPasses) {
    // The path climbs two levels from the fixtures folder. Where no sample build stands there the
    // test is skipped, not failed. Its warnings are not looked at.
    fs::path sample = fs::path(PQ_FIXTURES_DIR) / ".." / ".." / "assets";
    if (!fs::exists(sample / "settings.json")) GTEST_SKIP() << "no sample build";
    auto report = BuildChecker(sample.string(), {.everyMode = true}).Run();
    EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
}

// The real program: problems on stdout, one per line, and the exit code.
TEST_F(BuildCheckerTest, ProgramPrintsProblemsAndExitsWithOne) {
    // Runs the check in its own process and appends stdout to out; stderr is thrown away, so a
    // problem printed there would be missing from the comparison.
    auto run = [](const fs::path& dir, std::string& out) {
        std::string command = std::string(PQ_BINARY) + " check --assets '" + dir.string() + "' 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        int status = ::pclose(pipe);
        // A program ended by a signal has no exit code. It gives -1 here, which matches neither
        // the 0 nor the 1 expected below.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run(pack, out), 0);
    EXPECT_EQ(out, "");
    fs::remove(pack / "Resources/quiz/1.png");
    EditContent([](engine::Json& j) { j["tasksData"][0]["gameType"] = 7; });
    // The helper appends, so output of the first run would otherwise be compared again.
    out.clear();
    EXPECT_EQ(run(pack, out), 1);
    // The picture was removed first, yet the cats line comes first: the output follows the order
    // of categories in the content file, and 7 is the first number past the last mode.
    EXPECT_EQ(out,
              "StreamingAssets/english.json: cats: gameType 7 is not a game mode (0 to 6)\n"
              "StreamingAssets/english.json: quiz, task 1: picture Resources/quiz/1.png (or .jpg) missing\n");
}

// Numbers no double holds are reported where they stand; the check goes on.
TEST_F(BuildCheckerTest, NumberOutOfRangeIsReportedNotFatal) {
    // The largest double is about 1.8e308, so 1e400 overflows. Its column is 17: two spaces, 12
    // characters for the quoted name, a colon and a space come before it.
    std::ofstream(pack / "settings.json") << "{\n  \"Languages\": [\"english\"],\n  \"startCoins\": 1e400\n}\n";
    // Here 19 characters stand before the number, from the opening brace to the square bracket,
    // which makes it column 20.
    std::ofstream(pack / "StreamingAssets/english.json") << "{\"randomLetters\": [1e999]}";
    std::string command = std::string(PQ_BINARY) + " check --assets '" + pack.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    int status = ::pclose(pipe);
    // Tells a program that finished on its own from one that died, for example of an exception
    // nobody caught while reading the number.
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Searches for the line instead of comparing all output, because packs this bare may well
    // bring other findings. Finding both this line and the next one shows that the first bad
    // number did not end the check.
    EXPECT_NE(out.find("settings.json: line 3, column 17: startCoins: number overflow parsing '1e400'\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("StreamingAssets/english.json: line 1, column 20: randomLetters[0]: number overflow"),
              std::string::npos) << out;
}

TEST_F(BuildCheckerTest, CommandLine) {
    // The option is accepted with an equals sign as well as with a separate value, and the leading
    // "check" may be left out.
    EXPECT_EQ(app::RunCheckCommand({"--assets=" + pack.string()}), 0);
    EXPECT_EQ(app::RunCheckCommand({"check", "--assets", (pack / "nowhere").string()}), 1);
    // Three exit codes are kept apart: 0 for a passing pack, 1 for problems, which includes a
    // folder that does not exist, and 2 for a command line that is not understood.
    EXPECT_EQ(app::RunCheckCommand({"check", "--bogus"}), 2);
}

}  // namespace
