/*
 * Feeds short JSON texts to SettingsLoader and checks both the filled settings object and the
 * report that comes back. The report grades problems: a wrong type or broken syntax is an error
 * and makes Ok() false, while an out-of-range number or an unknown key leaves Ok() true. The
 * LoadText tests pass a fixed file label, so messages can be compared without a file on disk,
 * while the start-up test sends a real temporary file through LoadAndLog. Every load gets a fresh
 * settings object, so members the text does not name show their defaults.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "content/SettingsLoader.h"
#include "engine/core/Log.h"

using namespace content;

namespace {

TEST(SettingsLoader, ReadsFieldsAndKeepsDefaultsOfAbsentKeys) {
    DataManagerSettings s;
    auto report = SettingsLoader::LoadText(R"({
        "Languages": ["english", "russian"],
        "fullLettersCount": 14,
        "colors": ["#FF0000", "#00ff0080"],
        "animationSpeed": 3,
        "penSpeed": 0.5,
        "onlyText": true,
        "backgroundIfOnlyText": "UI/paper",
        "appUrl4": "https://shop",
        "AdsIapSettings": {"adMobBanner": false, "coinsAdReward": 150, "delayBetweenAds": "00:05:00"}
    })", "settings.json", s);
    EXPECT_TRUE(report.Ok());
    EXPECT_TRUE(report.warnings.empty());
    EXPECT_EQ(s.Languages, (std::vector<std::string>{"english", "russian"}));
    EXPECT_EQ(s.fullLettersCount, 14);
    // The count is asserted because the next two lines index the vector.
    ASSERT_EQ(s.colors.size(), 2u);
    EXPECT_EQ(s.colors[0], engine::Color(1, 0, 0, 1));
    // Eight hex digits carry alpha last, so 80 becomes 128 of 255. The six-digit colour before it
    // gets full alpha, and lower-case digits are accepted too.
    EXPECT_EQ(s.colors[1], engine::Color::FromBytes(0, 255, 0, 128));
    EXPECT_EQ(s.animationSpeed, 3.0f);
    EXPECT_EQ(s.penSpeed, 0.5f);
    EXPECT_TRUE(s.onlyText);
    EXPECT_EQ(s.backgroundIfOnlyText, "UI/paper");
    EXPECT_EQ(s.appUrl4, "https://shop");
    EXPECT_FALSE(s.adsSettings.adMobBanner);
    EXPECT_EQ(s.adsSettings.coinsAdReward, 150);
    EXPECT_EQ(s.adsSettings.delayBetweenAds, "00:05:00");
    // Untouched keys keep the defaults.
    EXPECT_EQ(s.addSecondLineAfterXLetters, 12);
    EXPECT_EQ(s.firstBet, 50);
    // The nested object is filled key by key as well: it was present in the text, but without
    // adMob, which therefore stays true.
    EXPECT_TRUE(s.adsSettings.adMob);
}

TEST(SettingsLoader, WrongValueNamesFileKeyAndExpectation) {
    struct Case { const char* json; const char* line; };
    // Each case holds exactly one problem. 3000000000 is above the int32 limit of 2147483647, so
    // it counts as a wrong type and not as a value to hold at a bound. Syntax and overflow errors
    // also give a position: in the startCoins overflow case two spaces, the quoted key, the colon
    // and a space fill columns 1 to 16, so the number starts at column 17. Nested keys are named
    // by their dotted path.
    const Case cases[] = {
        {R"({"startCoins": "400"})", "settings.json: startCoins: expected a whole number"},
        {R"({"startCoins": 4.5})", "settings.json: startCoins: expected a whole number"},
        {R"({"startCoins": 3000000000})", "settings.json: startCoins: expected a whole number"},
        {R"({"onlyText": 1})", "settings.json: onlyText: expected true or false, found a whole number"},
        {R"({"aimSpeed": "fast"})", "settings.json: aimSpeed: expected a number, found a string"},
        {R"({"Languages": "english"})", "settings.json: Languages: expected an array of strings"},
        {R"({"Languages": ["english", 2]})", "settings.json: Languages: expected an array of strings"},
        {R"({"colors": ["#FF00"]})", "settings.json: colors: expected an array of colours"},
        {R"({"colors": ["red"]})", "settings.json: colors: expected an array of colours"},
        {R"({"colors": ["#GG0000"]})", "settings.json: colors: expected an array of colours"},
        {R"({"pen": 5})", "settings.json: pen: expected a resource path string"},
        {R"({"AdsIapSettings": {"adMob": "yes"}})", "settings.json: AdsIapSettings.adMob: expected true or false"},
        {R"({"AdsIapSettings": []})", "settings.json: AdsIapSettings: expected an object"},
        {R"([1, 2])", "settings.json: (top level): expected an object"},
        {"{\n  \"startCoins\": 4,\n  oops\n}", "settings.json: line 3, column 3:"},
        {"{\n  \"startCoins\": 1e400\n}", "settings.json: line 2, column 17: startCoins: number overflow"},
        {R"({"AdsIapSettings": {"coinsAdReward": -1e999}})",
         "settings.json: line 1, column 38: AdsIapSettings.coinsAdReward: number overflow"},
    };
    for (const Case& c : cases) {
        DataManagerSettings s;
        auto report = SettingsLoader::LoadText(c.json, "settings.json", s);
        ASSERT_EQ(report.errors.size(), 1u) << c.json;
        // rfind with position 0 tests for a prefix, so a case may leave out the tail of the
        // message, such as what was found instead.
        EXPECT_EQ(report.errors[0].rfind(c.line, 0), 0u) << report.errors[0];
        // The broken-syntax case shows this best: startCoins 4 is well formed and stands before
        // the error, yet it must not reach the object.
        EXPECT_EQ(s.startCoins, 0) << "a bad file sets nothing: " << c.json;
    }
}

// One setting outside its range: held at the nearer bound, with one line naming it.
template <class Number>
struct HeldCase {
    const char* json;
    const char* line;
    // A pointer to member lets one loop check a different setting in each case. It reaches direct
    // members of DataManagerSettings only, not those inside adsSettings.
    Number DataManagerSettings::*member;
    // Compared exactly, so for float settings this must be the same float the loader stores, such
    // as 0.01f.
    Number held;
};

// A held value is neither an error nor silent: Ok() stays true and outOfRange gets one line. The
// line is searched for anywhere in the message, so a case may drop the file label or the closing
// "is used" part. A failed ASSERT leaves this helper only, skipping its remaining cases, while the
// calling test goes on.
template <class Number>
void ExpectHeld(const std::vector<HeldCase<Number>>& cases) {
    for (const auto& c : cases) {
        DataManagerSettings s;
        auto report = SettingsLoader::LoadText(c.json, "settings.json", s);
        EXPECT_TRUE(report.Ok()) << c.json;
        ASSERT_EQ(report.outOfRange.size(), 1u) << c.json;
        EXPECT_NE(report.outOfRange[0].find(c.line), std::string::npos) << report.outOfRange[0];
        EXPECT_EQ(s.*c.member, c.held) << c.json;
    }
}

// Numbers the game would hang on, wrap or fill memory with are held to a range
// the message names; the start goes on.
TEST(SettingsLoader, WholeNumbersOutsideTheirRangeAreHeld) {
    // Both ends are covered: solveTaskCost -10 rises to 0 and gridSize 0 rises to 1, the others
    // fall to their upper bound. All the values fit in int32, otherwise they would be type errors
    // instead.
    ExpectHeld<int32_t>({
        {R"({"fullLettersCount": 2147483647})",
         "settings.json: fullLettersCount: 2147483647 is outside its range 0 to 48; 48 is used",
         &DataManagerSettings::fullLettersCount, 48},
        {R"({"fullLettersCount": 100000})", "fullLettersCount: 100000 is outside its range 0 to 48",
         &DataManagerSettings::fullLettersCount, 48},
        {R"({"startCoins": 2147483647})", "startCoins: 2147483647 is outside its range 0 to 1000000000",
         &DataManagerSettings::startCoins, 1000000000},
        {R"({"defaultWinReward": 2147483647})", "defaultWinReward: 2147483647 is outside its range 0 to 1000000",
         &DataManagerSettings::defaultWinReward, 1000000},
        {R"({"solveTaskCost": -10})", "solveTaskCost: -10 is outside its range 0 to 1000000; 0 is used",
         &DataManagerSettings::solveTaskCost, 0},
        {R"({"gridSize": 0})", "gridSize: 0 is outside its range 1 to 32; 1 is used", &DataManagerSettings::gridSize, 1},
        {R"({"fourthBet": 2000000000})", "fourthBet: 2000000000 is outside its range 0 to 1000000",
         &DataManagerSettings::fourthBet, 1000000},
    });
    // Checked by hand because the setting lies inside adsSettings, out of reach of the member
    // pointer in HeldCase. The whole message is compared here, including the dotted path.
    DataManagerSettings s;
    auto report = SettingsLoader::LoadText(R"({"AdsIapSettings": {"coinsAdReward": -1}})", "settings.json", s);
    ASSERT_EQ(report.outOfRange.size(), 1u);
    EXPECT_EQ(report.outOfRange[0], "settings.json: AdsIapSettings.coinsAdReward: -1 is outside its range 0 to 1000000; 0 is used");
    EXPECT_EQ(s.adsSettings.coinsAdReward, 0);
}

// Fractional settings are held the same way: a huge animation speed would keep
// the pixel animation waiting for ever, a zero aim speed would freeze the crosshair.
TEST(SettingsLoader, FractionalNumbersOutsideTheirRangeAreHeld) {
    // The messages show bounds in short decimal form, 0.01 and not the longer digits of the
    // nearest float, and large values in exponent form, as 1e+30.
    ExpectHeld<float>({
        {R"({"animationSpeed": 1e30})",
         "settings.json: animationSpeed: 1e+30 is outside its range 0 to 40; 40 is used",
         &DataManagerSettings::animationSpeed, 40},
        {R"({"animationSpeed": -4})", "animationSpeed: -4 is outside its range 0 to 40; 0 is used",
         &DataManagerSettings::animationSpeed, 0},
        {R"({"penSpeed": 0.001})", "penSpeed: 0.001 is outside its range 0.01 to 1; 0.01 is used",
         &DataManagerSettings::penSpeed, 0.01f},
        {R"({"penSpeed": 7.5})", "penSpeed: 7.5 is outside its range 0.01 to 1; 1 is used",
         &DataManagerSettings::penSpeed, 1},
        {R"({"aimSpeed": 0})", "aimSpeed: 0 is outside its range 0.1 to 100; 0.1 is used",
         &DataManagerSettings::aimSpeed, 0.1f},
        {R"({"aimSpeed": 3e38})", "aimSpeed: 3e+38 is outside its range 0.1 to 100; 100 is used",
         &DataManagerSettings::aimSpeed, 100},
    });
    // The bounds themselves are inside, written as a player would write them.
    DataManagerSettings s;
    // The value 0.1 is the delicate one. As a float it is about 0.1000000015, so a parsed double
    // 0.1 compared with that bound would count as too small and be reported.
    auto report = SettingsLoader::LoadText(R"({"animationSpeed": 0, "penSpeed": 0.01, "aimSpeed": 0.1})",
                                           "settings.json", s);
    // The message part is evaluated only when the check fails, so index 0 is not touched while the
    // list is empty.
    EXPECT_TRUE(report.outOfRange.empty()) << report.outOfRange[0];
    EXPECT_FLOAT_EQ(s.penSpeed, 0.01f);
}

TEST(SettingsLoader, OneLinePerProblem) {
    DataManagerSettings s;
    auto report = SettingsLoader::LoadText(R"({"startCoins": true, "gridSize": 5, "unlockStep": "1",
        "AdsIapSettings": {"sharing": 0}})", "settings.json", s);
    // The three are startCoins, unlockStep and the nested sharing: loading goes on past a wrong
    // value, also into the nested object, and still takes the valid gridSize between them.
    EXPECT_EQ(report.errors.size(), 3u);
    EXPECT_EQ(s.gridSize, 5);
}

TEST(SettingsLoader, UnknownKeyIsAWarning) {
    DataManagerSettings s;
    auto report = SettingsLoader::LoadText(R"({"startCoin": 10, "AdsIapSettings": {"banner": true}, "gridSize": 7})",
                                           "settings.json", s);
    EXPECT_TRUE(report.Ok());
    // Warnings come in the order of the keys in the text, which the two indexed checks below rely
    // on.
    ASSERT_EQ(report.warnings.size(), 2u);
    EXPECT_EQ(report.warnings[0], "settings.json: startCoin: unknown setting, ignored");
    EXPECT_EQ(report.warnings[1], "settings.json: AdsIapSettings.banner: unknown setting, ignored");
    EXPECT_EQ(s.gridSize, 7);
}

TEST(SettingsLoader, StartUpLogsEveryProblemAndStops) {
    // The process id in the name keeps test runs that share the temporary folder apart.
    auto path = std::filesystem::temp_directory_path() / ("pq-settings-" + std::to_string(::getpid()) + ".json");
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(R"({"startCoins": "x", "coinsMultiplayer": [], "extra": 1})", f);
        std::fclose(f);
    }
    engine::LogCapture log;
    DataManagerSettings s;
    EXPECT_FALSE(SettingsLoader::LoadAndLog(path.string(), s));
    // startCoins and coinsMultiplayer have wrong types, which makes two errors, and extra is
    // unknown, which makes one warning. The counts are taken before the second load adds its own
    // warning to the same capture.
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 2);
    EXPECT_EQ(log.Count(engine::Log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, path.string() + ": startCoins: expected"));
    std::filesystem::remove(path);

    DataManagerSettings defaults;
    // The file has just been removed, so the same path now stands for a missing file: start-up
    // goes on with the defaults and only a warning is logged.
    EXPECT_TRUE(SettingsLoader::LoadAndLog(path.string(), defaults));
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "file not found"));
}

TEST(SettingsLoader, SampleBuildSettingsRead) {
    DataManagerSettings s;
    auto report = SettingsLoader::LoadFile(PQ_FIXTURES_DIR "/../../assets/settings.json", "settings.json", s);
    // Without the sample file the test is skipped and does not fail. GTEST_SKIP returns at once,
    // so the checks below run only on a file that was found.
    if (report.missing) GTEST_SKIP() << "no sample build";
    EXPECT_TRUE(report.Ok()) << (report.errors.empty() ? "" : report.errors[0]);
    EXPECT_TRUE(report.warnings.empty()) << (report.warnings.empty() ? "" : report.warnings[0]);
    EXPECT_FALSE(s.Languages.empty());
}

}  // namespace
