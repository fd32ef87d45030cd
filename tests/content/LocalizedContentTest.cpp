/*
 * Drives the choice of a language and the loading of its content file through files on disk and
 * stored preferences. Many tests package JSON under StreamingAssets, call InitLanguage or
 * LoadLocalizedText, and tell from the play button's text which file was used. A missing packaged
 * file can be replaced by its mirror in the data folder or by the English development file; with
 * nothing to read, the first configured language is stored. Mirrors are written on another thread,
 * so FileWriter::Wait has to come before one is read back. Later tests call ContentFile::Parse and
 * Write directly, and the last checks what a language change does to saved hints.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ContentTestFolder.h"
#include "content/ContentFile.h"
#include "content/LocalizedContent.h"
#include "engine/core/Log.h"
#include "engine/io/FileWriter.h"
#include "engine/io/Prefs.h"

using namespace content;
using engine::FileWriter;
using engine::Log;
using engine::Prefs;

namespace {

// A one-category content file whose texts name the language, so a test can tell
// which file was loaded.
std::string ContentFor(const std::string& language) {
    // The language goes into the category's shown name and into key 0, so "english" yields "Play
    // english" for the play button. The letters mix a number with strings on purpose, since the
    // reader takes both forms.
    return R"({"tasksData":[{"name":"animals","localizedName":")" + language +
           R"( animals","gameType":1,"orderNumber":1,"Levels":[{"number":1,"rightAnswer":"cat","imageText":"",)"
           R"("imageDescription":"","wrongAnswers":[],"cost":0}]}],)"
           R"("gameItems":[{"key":0,"value":"Play )" + language + R"("},{"key":12,"value":"Continue"}],)"
           R"("subCategories":[],"randomLetters":[97,"b","ж"]})";
}

// Several tests assign settings.Languages after content is built and expect InitLanguage to see
// the change, so content has to read this very object and not a copy. That is also why settings is
// declared first: members are built in order of declaration and destroyed in reverse.
class LocalizedContentTest : public ContentTestFolder {
protected:
    // Writes the file as a build would ship it. The mirror is a separate file, DataFile(language +
    // ".json"), so a test can provide either one without the other.
    void Package(const std::string& language, const std::string& text) {
        WriteFile(AssetFile("StreamingAssets/" + language + ".json"), text);
    }
    DataManagerSettings settings;
    LocalizedContent content{settings};
    int popups = 0;
    // Stands in for the language window: it counts the requests and chooses nothing, so the stored
    // preference stays as InitLanguage left it.
    std::function<void()> popup = [this] { ++popups; };
};

TEST_F(LocalizedContentTest, LoadsPackagedFileAndMirrorsIt) {
    Package("english", ContentFor("english"));
    content.LoadLocalizedText("english");
    ASSERT_TRUE(content.isLocalizedTextReady);
    EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "Play english");
    EXPECT_EQ(content.GetLocalizedValue(ElementType::continue_button), "Continue");
    ASSERT_EQ(content.levelsData.size(), 1u);
    // The file's gameType 1 reads as Pixel, and the letters 97, "b" and "ж" below all end up as
    // single UTF-16 units.
    EXPECT_EQ(content.levelsData[0].gameType, GameType::Pixel);
    EXPECT_EQ(content.levelsData[0].Levels.at(0).rightAnswer, "cat");
    EXPECT_EQ(content.randomLetters, (std::vector<char16_t>{u'a', u'b', u'ж'}));
    // The copy is written on the file writer's thread.
    FileWriter::Wait();
    // Compared as raw text: the mirror is the packaged file unchanged, not the parsed data written
    // out again.
    EXPECT_EQ(ReadFile(DataFile("english.json")), ContentFor("english"));
}

TEST_F(LocalizedContentTest, OneLanguageIsAlwaysStored) {
    settings.Languages = {"russian"};
    Package("russian", ContentFor("russian"));
    // A stored choice gives way when just one language is configured. No English file is packaged
    // here, so keeping "english" would also leave the play button without its text.
    Prefs::SetString("language", "english");
    content.InitLanguage(popup);
    EXPECT_EQ(Prefs::GetString("language"), "russian");
    EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "Play russian");
    EXPECT_EQ(popups, 0);
}

// English is second in the list and is still the one shown while the question is open, so list
// order does not decide here. Nothing may be stored yet, or the next start would take it for the
// player's choice and stop asking.
TEST_F(LocalizedContentTest, SeveralLanguagesWithoutChoiceAskAndShowEnglish) {
    settings.Languages = {"russian", "english"};
    Package("russian", ContentFor("russian"));
    Package("english", ContentFor("english"));
    content.InitLanguage(popup);
    EXPECT_EQ(popups, 1);
    EXPECT_FALSE(Prefs::HasKey("language"));
    EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "Play english");

    Prefs::SetString("language", "russian");
    content.InitLanguage(popup);
    EXPECT_EQ(popups, 1) << "a stored choice asks no more";
    EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "Play russian");
}

// A build without English starts in its first language while the player chooses.
TEST_F(LocalizedContentTest, SeveralLanguagesWithoutEnglishShowTheFirst) {
    settings.Languages = {"german", "turkish"};
    Package("german", ContentFor("german"));
    Package("turkish", ContentFor("turkish"));
    content.InitLanguage(popup);
    EXPECT_EQ(popups, 1);
    ASSERT_TRUE(content.isLocalizedTextReady);
    EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "Play german");
    // With nothing stored, ChosenLanguage gives the same answer as StartLanguage. Once "turkish"
    // is stored it follows the preference at once, without another InitLanguage.
    EXPECT_EQ(content.StartLanguage(), "german");
    EXPECT_EQ(content.ChosenLanguage(), "german");
    Prefs::SetString("language", "turkish");
    EXPECT_EQ(content.ChosenLanguage(), "turkish");
}

TEST_F(LocalizedContentTest, NoLanguagesStoresNothingAndLoadsEnglish) {
    Package("english", ContentFor("english"));
    content.InitLanguage(popup);
    EXPECT_FALSE(Prefs::HasKey("language"));
    EXPECT_TRUE(content.isLocalizedTextReady);
}

// Only the German file is packaged, so the text proves that the stored name was used although
// Languages does not list it. Falling back to a configured language would find no file.
TEST_F(LocalizedContentTest, StoredLanguageNoLongerConfiguredIsStillLoaded) {
    settings.Languages = {"english", "russian"};
    Package("german", ContentFor("german"));
    Prefs::SetString("language", "german");
    content.InitLanguage(popup);
    EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "Play german");
}

// A language name becomes a file name in two folders; only a plain one may.
TEST_F(LocalizedContentTest, StoredLanguageThatIsNoPlainNameCountsAsNoChoice) {
    settings.Languages = {"english", "russian"};
    Package("english", ContentFor("english"));
    // Gives "../settings" something to hit: joined to StreamingAssets it would lead to this file.
    // The name therefore has to be refused for its form, not because no file was found.
    WriteFile(AssetFile("settings.json"), "{}");
    for (std::string name : {"../settings", "/etc/hostname", "a/b", "..", ".", ".hidden", "x\\y", "", "en\nglish"}) {
        Prefs::SetString("language", name);
        // Reset for each name, as every refused name has to ask once. The log capture is made anew
        // for the same reason: a warning about an earlier name must not satisfy the check for this
        // one.
        popups = 0;
        engine::LogCapture log;
        content.InitLanguage(popup);
        EXPECT_EQ(popups, 1) << name;
        EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "Play english") << name;
        EXPECT_TRUE(log.Contains(Log::Level::Warning, "is not a plain file name")) << name;
        EXPECT_FALSE(std::filesystem::exists(root / "settings.json")) << name << ": nothing is written outside the data folder";
    }
    engine::LogCapture log;
    // LoadLocalizedText checks the name itself, so callers that do not come through InitLanguage
    // get the same English replacement.
    content.LoadLocalizedText("../settings");
    EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "Play english");
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "Language \"../settings\" is not a plain file name; \"english\" is loaded instead"));
    EXPECT_FALSE(std::filesystem::exists(root / "settings.json"));
}

// Unusable names are dropped before the languages are counted. Two entries become one, so the
// single-language rule applies: "russian" is stored and no question is asked.
TEST_F(LocalizedContentTest, ConfiguredLanguagesThatAreNoPlainNamesAreIgnored) {
    settings.Languages = {"../settings", "russian"};
    Package("russian", ContentFor("russian"));
    engine::LogCapture log;
    content.InitLanguage(popup);
    EXPECT_EQ(popups, 0) << "one usable language leaves nothing to choose";
    EXPECT_EQ(Prefs::GetString("language"), "russian");
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "settings.json: Languages: \"../settings\" is not a plain file name, ignored"));

    settings.Languages = {"../settings", "russian"};
    content.LoadLocalizedText("missing");
    EXPECT_EQ(Prefs::GetString("language"), "russian") << "the first plain language is remembered";
}

// An identical mirror must be left untouched, while a differing or empty one is rewritten. The
// content alone cannot show the first case, because the file reads the same either way, so the
// write time is compared too.
TEST_F(LocalizedContentTest, MirrorReplacedWhenPackagedTextChangesAndKeptOtherwise) {
    struct Case { std::string mirror; bool replaced; };
    const Case cases[] = {
        {ContentFor("english"), false},
        {ContentFor("old english"), true},
        {"", true},
    };
    for (const Case& c : cases) {
        Package("english", ContentFor("english"));
        std::string mirror = DataFile("english.json");
        WriteFile(mirror, c.mirror);
        // Set back an hour so that a rewrite gives a clearly different time even where the file
        // system keeps coarse timestamps.
        auto stamp = std::filesystem::last_write_time(mirror) - std::chrono::hours(1);
        std::filesystem::last_write_time(mirror, stamp);
        content.LoadLocalizedText("english");
        FileWriter::Wait();
        EXPECT_EQ(ReadFile(mirror), ContentFor("english"));
        EXPECT_EQ(std::filesystem::last_write_time(mirror) != stamp, c.replaced) << c.mirror;
        EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "Play english");
    }
}

// The mirror rescues the texts, but the missing packaged file is still logged as an error.
TEST_F(LocalizedContentTest, MirrorServesWhenPackagedFileIsMissing) {
    WriteFile(DataFile("english.json"), ContentFor("mirrored"));
    engine::LogCapture log;
    content.LoadLocalizedText("english");
    EXPECT_TRUE(log.Contains(Log::Level::Error, "english.json: the content file of this language cannot be read"));
    EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "Play mirrored");
}

// Russian is asked for and has neither a packaged file nor a mirror, yet the English development
// file fills in and the load counts as ready.
TEST_F(LocalizedContentTest, DevelopmentFallbackIsAlwaysEnglish) {
    WriteFile(AssetFile("Brindlewood/Resources/english.json"), ContentFor("fallback"));
    engine::LogCapture log;
    content.LoadLocalizedText("russian");
    EXPECT_TRUE(content.isLocalizedTextReady);
    EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "Play fallback");
}

// A failed load treats old data in two ways: the texts are gone, so lookups give "no value", while
// levelsData keeps its one category. The packaged English file is not tried in place of German,
// and the first configured language, "russian", is stored for the next start.
TEST_F(LocalizedContentTest, NoTextAnywhereStoresFirstLanguageAndKeepsOldContent) {
    settings.Languages = {"russian", "english"};
    Package("english", ContentFor("english"));
    content.LoadLocalizedText("english");
    ASSERT_TRUE(content.isLocalizedTextReady);

    engine::LogCapture log;
    content.LoadLocalizedText("german");
    EXPECT_FALSE(content.isLocalizedTextReady);
    EXPECT_EQ(Prefs::GetString("language"), "russian");
    EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "no value");
    EXPECT_EQ(content.levelsData.size(), 1u) << "the categories of the last load stay";
}

TEST_F(LocalizedContentTest, MissingTextShowsNoValue) {
    Package("english", ContentFor("english"));
    content.LoadLocalizedText("english");
    EXPECT_EQ(content.GetLocalizedValue(ElementType::about_text), "no value");
    // The file has keys 0 and 12, so 11 finds nothing. A lookup that misses returns the
    // placeholder text and does not fail.
    EXPECT_EQ(content.GetLocalizedValue(static_cast<ElementType>(11)), "no value");
}

TEST_F(LocalizedContentTest, FileThatDoesNotParseNamesLineAndColumn) {
    settings.Languages = {"english", "russian"};
    Package("russian", "{\n  \"tasksData\": [\n    {\"name\": \"a\",}\n  ]\n}");
    engine::LogCapture log;
    content.LoadLocalizedText("russian");
    EXPECT_TRUE(log.Contains(Log::Level::Error, "russian.json: line 3, column 18:")) << log.Entries().at(0).text;
    EXPECT_FALSE(content.isLocalizedTextReady);
    EXPECT_EQ(Prefs::GetString("language"), "english");
    EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "no value");
}

TEST_F(LocalizedContentTest, NumberOutOfRangeNamesLineAndField) {
    Package("english", "{\"tasksData\":[{\"name\":\"animals\",\n \"Levels\":[{\"cost\":1e400}]}]}");
    engine::LogCapture log;
    content.LoadLocalizedText("english");
    EXPECT_FALSE(content.isLocalizedTextReady);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "english.json: line 2, column 20: tasksData[0].Levels[0].cost: number overflow"))
        << log.Entries().at(0).text;
}

TEST_F(LocalizedContentTest, WrongTypesAreErrorsWithCategoryAndTask) {
    // Both mistakes are reported from one load, so reading goes on after the first. The second
    // task has no number of its own; "task 2" comes from its place in the array, index 1 plus one.
    Package("english", R"({"tasksData":[{"name":"animals","gameType":"1","Levels":[{"number":1},{"rightAnswer":5}]}]})");
    engine::LogCapture log;
    content.LoadLocalizedText("english");
    EXPECT_FALSE(content.isLocalizedTextReady);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "english.json: animals: gameType: expected a 32-bit whole number, found a string"));
    EXPECT_TRUE(log.Contains(Log::Level::Error, "english.json: animals, task 2: rightAnswer: expected a string"));
}

TEST_F(LocalizedContentTest, RepeatedTextKeyKeepsTheFirstWithAWarning) {
    Package("english", R"({"gameItems":[{"key":0,"value":"first"},{"key":0,"value":"second"}]})");
    engine::LogCapture log;
    content.LoadLocalizedText("english");
    EXPECT_EQ(content.GetLocalizedValue(ElementType::play_button), "first");
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "english.json: gameItems: key 0 repeated, the first text is kept"));
}

// A letter has to fit one UTF-16 unit. 1078 is "ж"; 70000 is above 65535, 55296 is 0xD800, the
// first surrogate, and the emoji needs two units. One bad letter makes Parse return no data at
// all.
TEST_F(LocalizedContentTest, LettersReadAsNumbersOrOneCharacterStrings) {
    struct Case { const char* letters; std::vector<char16_t> read; bool ok; };
    const Case cases[] = {
        {R"([97, "b", 1078, "ж"])", {u'a', u'b', u'ж', u'ж'}, true},
        {R"(["ab"])", {}, false},
        {R"([""])", {}, false},
        {R"(["😀"])", {}, false},
        {R"([70000])", {}, false},
        {R"([55296])", {}, false},
        {R"([true])", {}, false},
    };
    for (const Case& c : cases) {
        ContentReport report;
        auto data = ContentFile::Parse(std::string(R"({"randomLetters":)") + c.letters + "}", "x.json", report);
        EXPECT_EQ(data.has_value(), c.ok) << c.letters;
        if (data) {
            EXPECT_EQ(data->randomLetters, c.read);
        } else {
            // rfind with position 0 tests for a prefix, so the rest of the message may differ from
            // case to case.
            EXPECT_EQ(report.errors.at(0).rfind("x.json: randomLetters[0]: expected a letter", 0), 0u) << report.errors[0];
        }
    }
}

TEST_F(LocalizedContentTest, WrittenFileReadsBackWithLettersAsNumbers) {
    LocalizationData data;
    // Two tasks are asked for, which is why Levels.at(1) exists below, each made with "?" in its
    // three wrong answers. The last argument, 0, reads back as orderNumber 1.
    data.tasksData.emplace_back("cats", 2, GameType::ChoseAnAnswer, 0);
    data.gameItems.emplace_back(ElementType::continue_button, "Дальше");
    data.subCategories.emplace_back();
    data.randomLetters = {u'a', u'я'};
    std::string text = ContentFile::Write(data);
    // Letters are written as numbers even though the reader also takes strings: 'a' is 97 and 'я'
    // is 1103.
    EXPECT_NE(text.find("\"randomLetters\": [\n    97,\n    1103\n  ]"), std::string::npos) << text;
    ContentReport report;
    auto back = ContentFile::Parse(text, "x.json", report);
    ASSERT_TRUE(back);
    EXPECT_TRUE(report.warnings.empty());
    EXPECT_EQ(back->randomLetters, data.randomLetters);
    EXPECT_EQ(back->tasksData.at(0).orderNumber, 1);
    EXPECT_EQ(back->tasksData.at(0).Levels.at(1).wrongAnswers, (std::vector<std::string>{"?", "?", "?"}));
    EXPECT_EQ(back->gameItems.at(0).value, "Дальше");
    EXPECT_EQ(back->subCategories.at(0).subcategories.size(), 2u);
}

TEST_F(LocalizedContentTest, ByteOrderMarkIsNotContent) {
    ContentReport report;
    // EF BB BF is the UTF-8 byte order mark; Parse has to get past it and still read 97 as 'a'.
    auto data = ContentFile::Parse("\xEF\xBB\xBF{\"randomLetters\":[97]}", "x.json", report);
    ASSERT_TRUE(data) << report.errors.at(0);
    EXPECT_EQ(data->randomLetters, (std::vector<char16_t>{u'a'}));
}

TEST_F(LocalizedContentTest, UnknownKeysAreWarnings) {
    ContentReport report;
    auto data = ContentFile::Parse(R"({"tasksData":[{"name":"a","colour":1,"Levels":[{"answer":"x"}]}],"extra":[]})",
                                   "x.json", report);
    ASSERT_TRUE(data);
    // The whole list is compared, order included: the category, then its task, then the top level.
    // It also shows that absent fields, such as this task's rightAnswer, add no warning.
    EXPECT_EQ(report.warnings, (std::vector<std::string>{
                                   "x.json: a: unknown key \"colour\", ignored",
                                   "x.json: a, task 1: unknown key \"answer\", ignored",
                                   "x.json: (top level): unknown key \"extra\", ignored"}));
}

TEST_F(LocalizedContentTest, LanguageChangeClearsRevealedLettersAndSaves) {
    std::string path = DataFile("saves.json");
    SaveManager store(path, 0);
    auto a = std::make_shared<LevelInfo>("A", 3);
    a->lettersOppened = 2;
    a->openedPictures = 1;
    store.SetDirectoryState(a);
    LocalizedContent::ResetHintsOnLanguageChange(store, path);
    // A second manager on the same path has to take its state from the file, so this shows the
    // reset was saved and not just made in memory. Revealed letters go from 2 to 0; the opened
    // picture stays, as it does not depend on the language.
    SaveManager reopened(path, 0);
    EXPECT_EQ(reopened.GetDirectoryState("A")->lettersOppened, 0);
    EXPECT_EQ(reopened.GetDirectoryState("A")->openedPictures, 1);
}

}  // namespace
