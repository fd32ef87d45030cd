#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/CheckCommand.h"
#include "content/BuildChecker.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"

namespace fs = std::filesystem;
using content::BuildChecker;

namespace {

// The clean fixture pack with one thing changed for what a player would see:
// its fonts, the characters of its texts, its filler letters, long choices.
class FontCheckTest : public ::testing::Test {
public:
    void SetUp() override {
        pack = fs::temp_directory_path() / ("pq-fontcheck-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(pack);
        fs::copy(PQ_FIXTURES_DIR "/content/clean", pack, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(pack); }

    void EditContent(const std::function<void(engine::Json&)>& edit) {
        engine::Json json;
        {
            std::ifstream in(pack / "StreamingAssets/english.json");
            json = engine::Json::parse(in);
        }
        edit(json);
        std::ofstream(pack / "StreamingAssets/english.json") << engine::DumpPretty(json);
    }
    content::CheckReport Run() { return BuildChecker(pack.string(), app::GameCheckOptions(pack.string())).Run(); }

    fs::path pack;
};

// A face of the font list that cannot be read is named with its reason; the
// build's text is still drawn by the next face, so the check goes on.
TEST_F(FontCheckTest, AnUnreadableFaceIsAProblemWithItsReason) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"empty", [](const fs::path& f) { std::ofstream{f}; }, "empty"},
        {"not a font", [](const fs::path& f) { std::ofstream(f) << "hello, I am text"; }, "not a font"},
        {"too large",
         [](const fs::path& f) {
             std::ofstream(f) << "\x00\x01\x00\x00";
             fs::resize_file(f, engine::FileLimits::font + 1);
         },
         std::to_string(engine::FileLimits::font + 1) + " bytes, larger than the limit of " +
             std::to_string(engine::FileLimits::font) + " bytes for this file"},
    };
    fs::create_directories(pack / "fonts/fallback");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path face = pack / "fonts/fallback/20-broken.ttf";
        fs::remove(face);
        c.make(face);
        const auto report = Run();
        EXPECT_EQ(report.problems, (std::vector<std::string>{"fonts/fallback/20-broken.ttf: (font): unreadable font: " +
                                                             c.reason + "; the next face of the font list draws"}));
    }
    // The default face broken the same way, with a fallback face after it.
    fs::remove(pack / "fonts/fallback/20-broken.ttf");
    fs::copy_file(PQ_FIXTURES_DIR "/languages/fonts/fallback/10-NotoSans.ttf", pack / "fonts/fallback/10-NotoSans.ttf");
    std::ofstream(pack / "fonts/DejaVuSans.ttf") << "not a font either";
    auto report = Run();
    EXPECT_EQ(report.problems, (std::vector<std::string>{"fonts/DejaVuSans.ttf: (font): unreadable font: not a font; "
                                                         "the next face of the font list draws"}));
    // With no face left, one line says so, not one per text.
    fs::remove(pack / "fonts/fallback/10-NotoSans.ttf");
    report = Run();
    EXPECT_EQ(report.problems,
              (std::vector<std::string>{
                  "fonts/DejaVuSans.ttf: (font): unreadable font: not a font; the next face of the font list draws",
                  "fonts: (font list): no face can be read: no text is drawn"}));
}

// Texts no face draws, each naming its file, category and task (or place) and
// its characters; the same texts upper-cased count, as tiles show them.
TEST_F(FontCheckTest, CharactersNoFaceDrawsAreProblemsNamingTheirPlace) {
    EditContent([](engine::Json& j) {
        j["tasksData"][0]["Levels"][1]["rightAnswer"] = "\xE6\x97\xA5\xE6\x9C\xAC";  // 日本
        j["tasksData"][0]["localizedName"] = "Cats \xE2\x98\x83";                  // a snowman DejaVu has
        j["gameItems"][0]["value"] = "\xEA\xA6\x84";                               // Javanese
    });
    const auto report = Run();
    EXPECT_EQ(report.problems,
              (std::vector<std::string>{
                  "StreamingAssets/english.json: cats, task 2: rightAnswer has characters no face of the font list "
                  "draws: \"\xE6\x97\xA5\" (U+65E5) \"\xE6\x9C\xAC\" (U+672C)",
                  "StreamingAssets/english.json: gameItems[0]: value has characters no face of the font list draws: "
                  "\"\xEA\xA6\x84\" (U+A984)"}));
    // A fallback face that has them (the nine-language fixture's) clears the kanji.
    fs::copy(PQ_FIXTURES_DIR "/languages/fonts", pack / "fonts", fs::copy_options::recursive);
    const auto covered = Run();
    ASSERT_EQ(covered.problems.size(), 1u);
    EXPECT_NE(covered.problems[0].find("gameItems[0]"), std::string::npos);
}

// What a player would notice but can still play: warnings.
TEST_F(FontCheckTest, ForeignFillersLongChoicesAndSplitWordsAreWarnings) {
    EditContent([](engine::Json& j) {
        j["tasksData"][0]["Levels"][0]["rightAnswer"] = "\xD0\xBA\xD0\xBE\xD1\x82";  // кот
        j["tasksData"][0]["Levels"][1]["rightAnswer"] = "\xD0\xBB\xD0\xB5\xD0\xB2";  // лев
        j["randomLetters"] = engine::Json::array({"\xD0\xB0", "b", "\xCE\xB1", "\xCE\xB1"});
        j["tasksData"][1]["Levels"][0]["wrongAnswers"][0] = std::string(63, 'w');
    });
    const auto report = Run();
    EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
    EXPECT_EQ(report.warnings,
              (std::vector<std::string>{
                  "StreamingAssets/english.json: quiz, task 1: wrongAnswers[0] (63 characters) shows at size 16 on its "
                  "button on the smallest screen, below the 24 a player reads",
                  "StreamingAssets/english.json: randomLetters: filler letters not of the scripts the answers are "
                  "written in: \"\xCE\xB1\"; their tiles stand out from the answer's letters"}));
}

// A choice is measured as its button lays it out, in the build's faces, on
// the screen where it comes out smallest: what the button shows at a readable
// size passes however many characters it has, what it shrinks below that is a
// warning. Words wrap whole, ideographs anywhere, Arabic letters join.
TEST_F(FontCheckTest, AChoiceIsMeasuredOnItsButton) {
    fs::copy(PQ_FIXTURES_DIR "/languages/fonts", pack / "fonts", fs::copy_options::recursive);
    auto repeated = [](const std::string& piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += piece;
        return out;
    };
    const std::string sentence = "the quick brown fox jumps over the lazy dog and then some more words";
    // 東京富士山カメラねこ: characters the fixture's CJK face is cut to.
    const std::string kanji = "\xE6\x9D\xB1\xE4\xBA\xAC\xE5\xAF\x8C\xE5\xA3\xAB\xE5\xB1\xB1\xE3\x82\xAB\xE3\x83\xA1"
                              "\xE3\x83\xA9\xE3\x81\xAD\xE3\x81\x93";
    // "الكلمة العربية " (15 characters, joined).
    const std::string arabic = "\xD8\xA7\xD9\x84\xD9\x83\xD9\x84\xD9\x85\xD8\xA9 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8"
                               "\xD9\x8A\xD8\xA9 ";
    struct Case {
        const char* what;
        std::string text;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"Latin, 40 characters on three lines", "saint-si\xC3\xA8ge (\xC3\xA9tat de la cit\xC3\xA9 du vatican)", false},
        {"Latin, 48 characters", sentence.substr(0, 48), false},
        {"Latin, 60 characters on four lines", sentence.substr(0, 60), true},
        // "демократическая республика конго": 32 letters in three words.
        {"Cyrillic, 32 characters of three words",
         "\xD0\xB4\xD0\xB5\xD0\xBC\xD0\xBE\xD0\xBA\xD1\x80\xD0\xB0\xD1\x82\xD0\xB8\xD1\x87\xD0\xB5\xD1\x81\xD0\xBA"
         "\xD0\xB0\xD1\x8F \xD1\x80\xD0\xB5\xD1\x81\xD0\xBF\xD1\x83\xD0\xB1\xD0\xBB\xD0\xB8\xD0\xBA\xD0\xB0 "
         "\xD0\xBA\xD0\xBE\xD0\xBD\xD0\xB3\xD0\xBE",
         false},
        // "центральноафриканская республика": as long, but a word of 21 letters.
        {"Cyrillic, 32 characters with a word of 21",
         "\xD1\x86\xD0\xB5\xD0\xBD\xD1\x82\xD1\x80\xD0\xB0\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xBE\xD0\xB0\xD1\x84\xD1\x80"
         "\xD0\xB8\xD0\xBA\xD0\xB0\xD0\xBD\xD1\x81\xD0\xBA\xD0\xB0\xD1\x8F \xD1\x80\xD0\xB5\xD1\x81\xD0\xBF\xD1\x83"
         "\xD0\xB1\xD0\xBB\xD0\xB8\xD0\xBA\xD0\xB0",
         true},
        {"CJK, 30 characters", repeated(kanji, 3), false},
        {"CJK, 60 characters", repeated(kanji, 6), true},
        {"Arabic, 60 characters joined", repeated(arabic, 4), false},
        {"Arabic, 90 characters joined", repeated(arabic, 6), true},
    };
    for (const Case& c : cases) {
        EditContent([&](engine::Json& j) { j["tasksData"][1]["Levels"][0]["wrongAnswers"][0] = c.text; });
        const auto report = Run();
        EXPECT_TRUE(report.problems.empty()) << c.what << ": " << report.problems.at(0);
        const std::string warning = "StreamingAssets/english.json: quiz, task 1: wrongAnswers[0] (";
        std::string found;
        for (const std::string& w : report.warnings)
            if (w.rfind(warning, 0) == 0) found = w;
        EXPECT_EQ(!found.empty(), c.warned) << c.what << (found.empty() ? "" : ": " + found);
    }
}

TEST_F(FontCheckTest, AnAnswerTheBoardMustSplitIsAWarning) {
    // Ten words of seven letters: no shape of the board holds them whole.
    std::string answer;
    for (int i = 0; i < 10; ++i) answer += (i ? " " : "") + std::string(7, static_cast<char>('a' + i));
    EditContent([&](engine::Json& j) { j["tasksData"][0]["Levels"][0]["rightAnswer"] = answer; });
    const auto report = Run();
    const std::string warning =
        "StreamingAssets/english.json: cats, task 1: rightAnswer cannot be laid out on the letter board without "
        "splitting a word";
    EXPECT_NE(std::find(report.warnings.begin(), report.warnings.end(), warning), report.warnings.end());
    // Forty characters of words that fit four lines of smaller cells are no warning.
    EditContent([](engine::Json& j) {
        j["tasksData"][0]["Levels"][0]["rightAnswer"] = "saint-si\xC3\xA8ge (\xC3\xA9tat de la cit\xC3\xA9 du vatican)";
        j["tasksData"][0]["Levels"][1]["rightAnswer"] = "congo, the democratic republic of the";
    });
    EXPECT_TRUE(Run().warnings.empty()) << Run().warnings.at(0);
}

}  // namespace
