/*
 * Runs the content build checker on a temporary copy of the clean fixture pack and compares the
 * lines it reports. Each test passes Check an edit of settings.json; Check writes the result back
 * and returns the report, whose problems and warnings are separate lists. The copy is made anew
 * for each test, so one test's edits do not reach the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../support/TempFolder.h"
#include "content/BuildChecker.h"
#include "engine/io/Json.h"

namespace {

namespace fs = std::filesystem;

// The build check on the clean fixture pack with one promotion setting broken.
class PromoCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. A leftover folder is
        // removed first because this copy fails on files that already exist.
        pack = fs::temp_directory_path() / ("pq-promo-check-" + std::to_string(::getpid()));
        testing_support::RemoveFolder(pack);
        fs::copy(PQ_FIXTURES_DIR "/content/clean", pack, fs::copy_options::recursive);
    }
    void TearDown() override { testing_support::RemoveFolder(pack); }

    content::CheckReport Check(const std::function<void(engine::Json&)>& edit) {
        engine::Json json;
        {
            // The inner block closes the reader before the same file is rewritten.
            std::ifstream in(pack / "settings.json");
            json = engine::Json::parse(in);
        }
        edit(json);
        // The unnamed stream closes at the end of this statement, so the checker reads a complete
        // file.
        std::ofstream(pack / "settings.json") << engine::DumpPretty(json);
        return content::BuildChecker(pack.string()).Run();
    }

    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    fs::path pack;
};

TEST_F(PromoCheckTest, ACompletePromotionSetIsClean) {
    auto report = Check([](engine::Json& s) {
        s["moreGamesTxtFileUrl"] = "https://example.com/list.txt";
        s["listOfGameNames"] = {"A", "B", "C", "D"};
        s["listOfGameLinks"] = {"https://a", "https://b", "https://c", "https://d"};
        s["listOfGameSprites"] = {"", "", "", ""};
    });
    // The streamed text is evaluated only on failure, so at(0) is not reached when the list is
    // empty.
    EXPECT_TRUE(report.problems.empty()) << report.problems.at(0);
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.at(0);
}

TEST_F(PromoCheckTest, EachFaultIsOneLine) {
    auto report = Check([](engine::Json& s) {
        s["moreGamesTxtFileUrl"] = "file:///etc/list.txt";
        s["promoPictureMaxBytes"] = 0;
        s["facebookUrl"] = "javascript:alert(1)";
        // All three lists hold two entries, so no length problem joins the expected lines.
        s["listOfGameNames"] = {"A", "B"};
        s["listOfGameLinks"] = {"https://a", "ftp://b"};
        s["listOfGameSprites"] = {"missing/icon", ""};
    });
    EXPECT_TRUE(Has(report.problems, "settings.json: moreGamesTxtFileUrl: only http and https addresses are requested"));
    EXPECT_TRUE(Has(report.problems, "settings.json: promoPictureMaxBytes: must be above 0"));
    // Reported positions count from 1: the missing picture at index 0 is entry 1, and the ftp link
    // at index 1 is entry 2.
    EXPECT_TRUE(Has(report.problems, "settings.json: listOfGameSprites 1: picture Resources/missing/icon.png (or .jpg) missing"));
    EXPECT_TRUE(Has(report.warnings, "settings.json: facebookUrl: not an http or https link: it will not open"));
    EXPECT_TRUE(Has(report.warnings, "settings.json: listOfGameLinks 2: not an http or https link: it will not open"));
    EXPECT_TRUE(Has(report.warnings,
                    "settings.json: listOfGameNames: the menu shows promotions 1 to 4 on its 5th, 9th, 13th and 17th start; only 2 set"));
}

TEST_F(PromoCheckTest, ListsOfDifferentLengthsAreAProblem) {
    auto report = Check([](engine::Json& s) {
        s["listOfGameNames"] = {"A", "B", "C", "D"};
        // Four names against one link is enough for the mismatch, which is reported once, under
        // the names list.
        s["listOfGameLinks"] = {"https://a"};
    });
    EXPECT_TRUE(Has(report.problems,
                    "settings.json: listOfGameNames: listOfGameNames, listOfGameLinks and listOfGameSprites differ in length"));
}

}  // namespace
