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
    content::CheckReport Run() { return BuildChecker(pack.string(), app::GameCheckOptions()).Run(); }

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
                  "StreamingAssets/english.json: quiz, task 1: wrongAnswers[0] has 63 characters, more than the 32 its "
                  "button shows readably",
                  "StreamingAssets/english.json: randomLetters: filler letters not of the scripts the answers are "
                  "written in: \"\xCE\xB1\"; their tiles stand out from the answer's letters"}));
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
