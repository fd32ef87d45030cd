/*
 * Runs the save store on real files: a SaveManager is opened on a path, changed through its
 * setters, written with Save and opened again to see what came back. The file holds compact JSON
 * turned into hex digits, while cloud copies pass through StringToStruct and Compare as plain
 * JSON. DataToSave carries the coins, the ads flag and a list of shared LevelInfo records, so a
 * change to a stored record needs no second store call. Much of the tested work happens on
 * opening: numbers are held in range, repeated categories merged, outside mask paths dropped and
 * an unreadable file set aside.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "ContentTestFolder.h"
#include "content/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"

using namespace content;
using engine::Log;

namespace {

// Builds the file form of a text for the tests without using the store's own encoder. Each byte
// gives two digits, high half first, so '{' (0x7B) becomes "7B". The loop variable is unsigned
// char because a UTF-8 byte above 127 could be negative as plain char and index outside the digit
// table.
std::string Hex(const std::string& text, bool lower = false) {
    const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Builds a save in memory from category and level pairs, in the order given. Fields other than the
// name, level and coins keep their constructor defaults, and duplicate names are not merged here.
DataToSave SaveOf(std::initializer_list<std::pair<const char*, int>> levels, int coins = 0) {
    DataToSave save(coins);
    for (auto [name, level] : levels) save.levelsInfo.push_back(std::make_shared<LevelInfo>(name, level));
    return save;
}

// Lists the files that were set aside from saves.json. rfind with position 0 can only match at the
// start of the name, so it is a prefix test. The order of directory_iterator is unspecified, so
// callers must not rely on which copy comes first.
std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("saves.json.corrupt-", 0) == 0) found.push_back(entry.path());
    return found;
}

using SaveManagerTest = ContentTestFolder;

// The start coins count only when there is no save to read. Opening must not create the file
// either, which is why Check is still false after the getters have run.
TEST_F(SaveManagerTest, NoFileStartsFromStartCoinsAndWritesNothing) {
    SaveManager store(DataFile("saves.json"), 400);
    EXPECT_EQ(store.GetCoins(), 400);
    EXPECT_TRUE(store.GetAds());
    EXPECT_TRUE(store.GetUnlockedDirectories().empty());
    EXPECT_FALSE(SaveManager::Check(DataFile("saves.json")));
}

// Storing works as remove and append: A and B are stored, then A again, and the list reads B, A.
// An update in place would give A, B and fail here.
TEST_F(SaveManagerTest, StoringACategoryTwiceKeepsOneRecordAtTheEnd) {
    SaveManager store(DataFile("saves.json"), 0);
    store.SetDirectoryState(std::make_shared<LevelInfo>("A", 1));
    store.SetDirectoryState(std::make_shared<LevelInfo>("B", 1));
    auto again = std::make_shared<LevelInfo>("A", 4);
    store.SetDirectoryState(again);
    EXPECT_EQ(store.GetUnlockedDirectories(), (std::vector<std::string>{"B", "A"}));
    // Comparing two shared_ptr values compares addresses, so this passes only if the store holds
    // the caller's own object. An equal copy would fail.
    EXPECT_EQ(store.GetDirectoryState("A"), again) << "the record itself is stored, not a copy";
    EXPECT_EQ(store.GetDirectoryState("A")->currentLevel, 4);
}

// Looking up a name that was not stored hands back a fresh record at level 1, and the list stays
// as it was. A caller that wants such a record saved has to pass it to SetDirectoryState.
TEST_F(SaveManagerTest, UnknownCategoryGivesNewRecordAndStoresNothing) {
    SaveManager store(DataFile("saves.json"), 0);
    store.SetDirectoryState(std::make_shared<LevelInfo>("A", 2));
    auto record = store.GetDirectoryState("Z");
    EXPECT_EQ(record->directoryName, "Z");
    EXPECT_EQ(record->currentLevel, 1);
    EXPECT_EQ(store.GetUnlockedDirectories(), (std::vector<std::string>{"A"}));
    // The change goes through the returned pointer and is read back through the list, with no
    // store call between them.
    store.GetDirectoryState("A")->lettersOppened = 3;
    EXPECT_EQ(store.saveData.levelsInfo[0]->lettersOppened, 3) << "the stored record is live";
}

TEST_F(SaveManagerTest, FileIsUpperCaseHexOfCompactJsonInDeclarationOrder) {
    std::string path = DataFile("saves.json");
    SaveManager store(path, 7);
    auto info = std::make_shared<LevelInfo>("Ёж", 2);
    info->openedPlanks = std::vector<int32_t>{3, 5};
    info->disclosedAnswers = {"a\"b"};
    store.SetDirectoryState(info);
    store.SetAds(false);
    ASSERT_TRUE(store.Save(path));
    std::string expected =
        R"({"coinsCount":7,"ads":false,"levelsInfo":[{"directoryName":"Ёж","currentLevel":2,"lettersOppened":0,)"
        R"("isLettersRemoved":false,"openedPictures":0,"openedPlanks":[3,5],"maskPath":"",)"
        R"("disclosedAnswers":["a\"b"],"chanseUsed":false,"levelBet":0}]})";
    std::string text = ReadFile(path);
    EXPECT_EQ(text, Hex(expected));
    // The first two bytes of the JSON are '{' and '"', 0x7B and 0x22, hence these four digits.
    EXPECT_EQ(text.substr(0, 4), "7B22");
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // Save goes through a temporary file beside the target, and a successful save must leave none
    // behind.
    EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::TempPathFor(path)));
}

// Holds ToJson to the same text as the general JSON writer. The names cover quotes, backslashes,
// short escapes, control bytes, DEL, a four-byte character, a broken UTF-8 sequence and the empty
// string. The coins are -5 because writing does not apply the range that reading does.
TEST_F(SaveManagerTest, SaveTextMatchesTheEngineJsonWriter) {
    DataToSave save(-5);
    for (std::string name : {std::string("plain"), std::string("quote\" back\\ slash"), std::string("tab\tnl\ncr\r\b\f"),
                             std::string("ctl\x01\x1f del\x7f"), std::string("Ёж 😀"), std::string("bad \xC3\x28 utf8"),
                             std::string()}) {
        auto info = std::make_shared<LevelInfo>(name, 3);
        info->maskPath = name;
        info->disclosedAnswers = {name, "x"};
        info->openedPlanks = std::vector<int32_t>{-1, 0, 2147483647};
        save.levelsInfo.push_back(info);
    }
    engine::Json expected = engine::Json::object();
    expected["coinsCount"] = save.coinsCount;
    expected["ads"] = save.ads;
    expected["levelsInfo"] = engine::Json::array();
    for (const auto& info : save.levelsInfo) {
        engine::Json record = engine::Json::object();
        record["directoryName"] = info->directoryName;
        record["currentLevel"] = info->currentLevel;
        record["lettersOppened"] = info->lettersOppened;
        record["isLettersRemoved"] = info->isLettersRemoved;
        record["openedPictures"] = info->openedPictures;
        // The two optional fields can be dereferenced here because the loop above set both on each
        // record. For the empty name the mask path is present but empty, which is a different
        // state from absent in memory.
        record["openedPlanks"] = *info->openedPlanks;
        record["maskPath"] = *info->maskPath;
        record["disclosedAnswers"] = info->disclosedAnswers;
        record["chanseUsed"] = info->chanseUsed;
        record["levelBet"] = info->levelBet;
        expected["levelsInfo"].push_back(record);
    }
    EXPECT_EQ(save.ToJson(), engine::DumpCompact(expected));
    EXPECT_EQ(DataToSave(0).ToJson(), R"({"coinsCount":0,"ads":true,"levelsInfo":[]})");
}

// Hex digits are read without regard to case, though Save writes upper case. The two files hold
// the same JSON and must load to the same coins and equal records.
TEST_F(SaveManagerTest, LowerCaseDigitsReadTheSame) {
    std::string json = R"({"coinsCount":55,"ads":true,"levelsInfo":[{"directoryName":"cats","currentLevel":3}]})";
    WriteFile(DataFile("upper.json"), Hex(json));
    WriteFile(DataFile("lower.json"), Hex(json, true));
    SaveManager upper(DataFile("upper.json"), 0);
    SaveManager lower(DataFile("lower.json"), 0);
    EXPECT_EQ(lower.GetCoins(), 55);
    EXPECT_EQ(lower.GetCoins(), upper.GetCoins());
    ASSERT_EQ(lower.saveData.levelsInfo.size(), 1u);
    // The stars make this a comparison of the records' values. The two stores hold separate
    // objects, so comparing the pointers would fail.
    EXPECT_EQ(*lower.saveData.levelsInfo[0], *upper.saveData.levelsInfo[0]);
    EXPECT_EQ(lower.GetDirectoryState("cats")->currentLevel, 3);
}

// A category saved twice keeps the record that got further, and says so naming the category.
TEST_F(SaveManagerTest, ACategorySavedTwiceKeepsItsMoreAdvancedRecord) {
    // The lesser cats record comes first and the better one last, with dogs between them. Three
    // records go in and two must come out, with cats at 7 and dogs untouched at 4.
    std::string json = R"({"coinsCount":5,"ads":true,"levelsInfo":[{"directoryName":"cats","currentLevel":2},)"
                       R"({"directoryName":"dogs","currentLevel":4},{"directoryName":"cats","currentLevel":7}]})";
    WriteFile(DataFile("saves.json"), Hex(json));
    engine::LogCapture log;
    SaveManager store(DataFile("saves.json"), 0);
    ASSERT_EQ(store.saveData.levelsInfo.size(), 2u);
    EXPECT_EQ(store.GetDirectoryState("cats")->currentLevel, 7);
    EXPECT_EQ(store.GetDirectoryState("dogs")->currentLevel, 4);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "category cats is saved twice; the record at task 7 is kept"));
}

// Absent values are written in an empty form, so reading has to turn that form back into absent.
// Otherwise the reloaded record would differ from a new LevelInfo("planks", 2) after one save.
TEST_F(SaveManagerTest, AbsentPlanksAndMaskSurviveSaveAndReload) {
    std::string path = DataFile("saves.json");
    {
        SaveManager store(path, 0);
        store.SetDirectoryState(std::make_shared<LevelInfo>("planks", 2));
        ASSERT_TRUE(store.Save(path));
    }
    SaveManager reloaded(path, 0);
    auto record = reloaded.GetDirectoryState("planks");
    EXPECT_FALSE(record->openedPlanks.has_value());
    EXPECT_FALSE(record->maskPath.has_value());
    EXPECT_EQ(*record, LevelInfo("planks", 2));
}

// An empty list or string, a key that is not there and an explicit null must end in the same
// state, nullopt, so that later code has one case to test for. The disclosed answers are a plain
// vector and come out empty.
TEST_F(SaveManagerTest, EmptyOrAbsentValuesReadAsAbsent) {
    for (const char* record : {R"({"directoryName":"x","openedPlanks":[],"maskPath":""})",
                               R"({"directoryName":"x"})",
                               R"({"directoryName":"x","openedPlanks":null,"maskPath":null,"disclosedAnswers":[]})"}) {
        // FromJson takes plain JSON, not hex, and accepts a save without coinsCount and ads.
        auto save = DataToSave::FromJson(std::string(R"({"levelsInfo":[)") + record + "]}");
        ASSERT_TRUE(save) << record;
        const LevelInfo& info = *save->levelsInfo.at(0);
        EXPECT_FALSE(info.openedPlanks.has_value()) << record;
        EXPECT_FALSE(info.maskPath.has_value()) << record;
        EXPECT_TRUE(info.disclosedAnswers.empty()) << record;
    }
}

// Covering means that each cloud category exists locally at the same level or a higher one. With A
// at 3 locally, a cloud A at 2 is covered and A at 4 is not; an extra category B is not covered
// either. Coins play no part, so a cloud save with 99999 coins and no categories is still covered.
TEST_F(SaveManagerTest, CompareAsksWhetherLocalCoversCloud) {
    SaveManager store(DataFile("saves.json"), 0);
    store.saveData = SaveOf({{"A", 3}}, 10);
    struct Case { DataToSave cloud; bool covered; };
    const Case cases[] = {
        {SaveOf({{"A", 2}}, 9999), true},
        {SaveOf({{"A", 4}}, 0), false},
        {SaveOf({{"A", 3}, {"B", 1}}, 10), false},
        {SaveOf({}, 99999), true},
        {SaveOf({{"A", 3}}, 0), true},
    };
    for (const Case& c : cases) {
        std::string cloud = c.cloud.ToJson();
        EXPECT_EQ(store.Compare(cloud), c.covered) << cloud;
        // Compare parses the text and Equals takes the struct; both must give the same answer for
        // each case.
        EXPECT_EQ(store.saveData.Equals(c.cloud), c.covered) << cloud;
    }
    // The first case above shows level 3 covering level 2. Turned round the answer is false, so
    // the operands of Equals must not be swapped.
    EXPECT_FALSE(SaveOf({{"A", 2}}).Equals(SaveOf({{"A", 3}}))) << "not symmetric";
}

// The cloud copy is read without hex decoding. When it cannot be parsed, Compare answers true, the
// same as for a covered copy, so a caller tells the two apart only by the logged error.
TEST_F(SaveManagerTest, CloudStringParsesAsPlainJson) {
    auto save = SaveManager::StringToStruct(R"({"coinsCount":12,"ads":false,"levelsInfo":[{"directoryName":"A","currentLevel":5,"disclosedAnswers":["x","y"]}]})");
    ASSERT_TRUE(save);
    EXPECT_EQ(save->coinsCount, 12);
    EXPECT_FALSE(save->ads);
    EXPECT_EQ(save->levelsInfo.at(0)->currentLevel, 5);
    EXPECT_EQ(save->levelsInfo.at(0)->disclosedAnswers, (std::vector<std::string>{"x", "y"}));

    engine::LogCapture log;
    SaveManager store(DataFile("saves.json"), 0);
    // These digits are how a save file begins, but here they are read as JSON text, where a 7
    // followed by a letter is not valid.
    EXPECT_TRUE(store.Compare("7B22")) << "an unreadable cloud copy offers nothing to restore";
    EXPECT_TRUE(log.Contains(Log::Level::Error, "The cloud save cannot be read"));
    // 1e400 is well-formed JSON but larger than a double can hold. It makes the copy unreadable
    // instead of being held to the maximum, and the message names the field.
    EXPECT_TRUE(store.Compare(R"({"coinsCount":1e400})"));
    EXPECT_TRUE(log.Contains(Log::Level::Error, "coinsCount: number overflow"));
}

// Hand-made saves: each number is held to what the game can use, with a warning,
// and the held value is what the next save writes.
TEST_F(SaveManagerTest, NumbersOutsideTheirRangeAreHeldWithAWarning) {
    // One hand-made save: the JSON before hex, a piece of the expected warning, and a check that
    // the value in memory is the held one.
    struct Case {
        const char* record;
        const char* warning;
        std::function<bool(const DataToSave&)> held;
    };
    // A number below its range becomes the lower bound and one above it the upper bound: level 0
    // becomes 1 and a bet of 2147483647 becomes 1000000. Plank numbers are dropped instead, so
    // [3,-1,99999] leaves [3] and the warning counts 2.
    const Case cases[] = {
        {R"({"coinsCount":-5})", "coinsCount -5 is outside 0 to 2147483647; 0 is used",
         [](const DataToSave& s) { return s.coinsCount == 0; }},
        {R"({"levelsInfo":[{"directoryName":"A","currentLevel":-2147483648}]})",
         "levelsInfo[0] (A): currentLevel -2147483648 is outside 1 to 2147483647; 1 is used",
         [](const DataToSave& s) { return s.levelsInfo[0]->currentLevel == 1; }},
        {R"({"levelsInfo":[{"directoryName":"A","currentLevel":0}]})", "currentLevel 0 is outside 1",
         [](const DataToSave& s) { return s.levelsInfo[0]->currentLevel == 1; }},
        {R"({"levelsInfo":[{"directoryName":"A","lettersOppened":-3}]})", "lettersOppened -3 is outside 0",
         [](const DataToSave& s) { return s.levelsInfo[0]->lettersOppened == 0; }},
        {R"({"levelsInfo":[{"directoryName":"A","levelBet":2147483647}]})",
         "levelBet 2147483647 is outside 0 to 1000000; 1000000 is used",
         [](const DataToSave& s) { return s.levelsInfo[0]->levelBet == 1000000; }},
        {R"({"levelsInfo":[{"directoryName":"A","levelBet":-2147483647}]})", "levelBet -2147483647 is outside",
         [](const DataToSave& s) { return s.levelsInfo[0]->levelBet == 0; }},
        {R"({"levelsInfo":[{"directoryName":"A","openedPlanks":[3,-1,99999]}]})",
         "openedPlanks: 2 plank number(s) outside 0 to 1024 dropped",
         [](const DataToSave& s) { return *s.levelsInfo[0]->openedPlanks == std::vector<int32_t>{3}; }},
    };
    for (const Case& c : cases) {
        std::string path = DataFile("saves.json");
        WriteFile(path, Hex(c.record));
        engine::LogCapture log;
        SaveManager store(path, 300);
        EXPECT_TRUE(log.Contains(Log::Level::Warning, c.warning)) << c.record;
        EXPECT_TRUE(CorruptCopies(root / "data").empty()) << c.record << ": a held value is no unreadable save";
        EXPECT_TRUE(c.held(store.saveData)) << c.record;
        ASSERT_TRUE(store.Save(path));
        // A second capture starts after the save, so its count covers only the reopening. No
        // warnings there shows that the file now holds the corrected number.
        engine::LogCapture again;
        SaveManager reopened(path, 300);
        EXPECT_EQ(again.Count(Log::Level::Warning), 0) << c.record << ": the held value was saved";
        std::string cloudError;
        // The same raw text goes through the cloud path, which must apply the same ranges as
        // opening a file does.
        EXPECT_TRUE(c.held(*SaveManager::StringToStruct(c.record, &cloudError))) << "the cloud copy is held too";
    }
}

// The test keeps its own pointer to the stored record, so what ResetLetters does in the store is
// visible through it. Removed letters are a separate flag and must outlast the reset.
TEST_F(SaveManagerTest, ResetLettersClearsOnlyRevealedLetters) {
    SaveManager store(DataFile("saves.json"), 0);
    auto a = std::make_shared<LevelInfo>("A", 2);
    a->lettersOppened = 3;
    a->isLettersRemoved = true;
    store.SetDirectoryState(a);
    store.ResetLetters();
    EXPECT_EQ(a->lettersOppened, 0);
    EXPECT_TRUE(a->isLettersRemoved);
}

// Each text fails at a different stage of reading: hex, UTF-8, JSON, then the types of the fields.
// Whatever the stage, the store starts anew with the given 300 coins, and the old bytes move to a
// copy with its own name.
TEST_F(SaveManagerTest, UnreadableSaveIsSetAsideAndANewSaveBegins) {
    std::string good = Hex(R"({"coinsCount":5,"ads":true,"levelsInfo":[]})");
    struct Case { std::string text; const char* reason; };
    // Dropping the first digit leaves an odd count. "7B2G" keeps the length even, so that text
    // gets past the count and fails on the G. Byte C3 opens a two-byte character that 28 cannot
    // finish. Column 15 is where 1e400 starts, after the brace, the twelve characters of the
    // quoted key and the colon.
    const Case cases[] = {
        {good.substr(1), "odd number of hex digits"},
        {"7B2G" + good.substr(4), "not hex digits"},
        {Hex("{\"coinsCount\":\xC3\x28}"), "not UTF-8"},
        {Hex("{\"coinsCount\":5,"), "not JSON"},
        {Hex(R"({"coinsCount":"5"})"), "wrong types (coinsCount"},
        {Hex(R"({"levelsInfo":[{"currentLevel":true}]})"), "wrong types (levelsInfo[0].currentLevel"},
        {Hex(R"({"levelsInfo":{}})"), "wrong types (levelsInfo"},
        {Hex("[]"), "wrong types"},
        {Hex(R"({"coinsCount":1e400})"), "not JSON (line 1, column 15: coinsCount: number overflow"},
        {Hex(R"({"levelsInfo":[{"levelBet":-1e400}]})"), "levelsInfo[0].levelBet: number overflow"},
        {Hex(std::string(5000, '[')), "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        std::string path = DataFile("saves.json");
        // The loop reuses one folder, so copies from the previous case are removed first. Without
        // this the count of one copy below would fail from the second case on.
        for (const auto& old : CorruptCopies(root / "data")) std::filesystem::remove(old);
        WriteFile(path, c.text);
        engine::LogCapture log;
        SaveManager store(path, 300);
        EXPECT_EQ(store.GetCoins(), 300) << c.reason;
        EXPECT_TRUE(store.GetUnlockedDirectories().empty());
        EXPECT_TRUE(log.Contains(Log::Level::Error, c.reason)) << c.reason;
        EXPECT_TRUE(log.Contains(Log::Level::Error, "a new save begins"));
        auto copies = CorruptCopies(root / "data");
        ASSERT_EQ(copies.size(), 1u) << c.reason;
        EXPECT_EQ(ReadFile(copies[0].string()), c.text) << "the unreadable file is kept as it was";
        // The bad file was moved, not copied, so nothing is left under the save's own name until
        // the next Save.
        EXPECT_FALSE(SaveManager::Check(path));
        ASSERT_TRUE(store.Save(path));
        EXPECT_EQ(ReadFile(copies[0].string()), c.text) << "saving does not touch the set-aside copy";
    }
}

// Opened one right after the other, the two bad files need different names for their copies, or
// the second would replace the first and lose it.
TEST_F(SaveManagerTest, TwoUnreadableSavesInARowKeepBothCopies) {
    std::string path = DataFile("saves.json");
    WriteFile(path, "first");
    SaveManager first(path, 0);
    WriteFile(path, "second!");
    SaveManager second(path, 0);
    auto copies = CorruptCopies(root / "data");
    ASSERT_EQ(copies.size(), 2u);
    // A set is used because the order in which the folder lists the two copies is not fixed.
    std::set<std::string> texts{ReadFile(copies[0].string()), ReadFile(copies[1].string())};
    EXPECT_EQ(texts, (std::set<std::string>{"first", "second!"}));
}

// Leaves the disk as it is between the two steps of a save: the old file complete under its name
// and the new bytes under the temporary one. Reopening must give the old save, 120 coins and only
// category A, with no error and nothing set aside.
TEST_F(SaveManagerTest, SaveInterruptedBeforeRenameLeavesTheOldSave) {
    std::string path = DataFile("saves.json");
    SaveManager store(path, 0);
    store.SetCoinsData(120);
    store.SetDirectoryState(std::make_shared<LevelInfo>("A", 2));
    ASSERT_TRUE(store.Save(path));

    // These changes reach only the temporary file, so neither 999 coins nor category B may show up
    // after reopening.
    store.SetCoinsData(999);
    store.SetDirectoryState(std::make_shared<LevelInfo>("B", 7));
    // The process dies after the new bytes are flushed but before the rename.
    ASSERT_TRUE(engine::AtomicFile::WriteTemp(path, SaveManager::Encode(store.saveData)));

    engine::LogCapture log;
    SaveManager reopened(path, 0);
    EXPECT_EQ(reopened.GetCoins(), 120);
    EXPECT_EQ(reopened.GetUnlockedDirectories(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
    EXPECT_TRUE(CorruptCopies(root / "data").empty());

    // The next save replaces both the old file and the stale temporary one.
    reopened.SetCoinsData(130);
    ASSERT_TRUE(reopened.Save(path));
    EXPECT_EQ(SaveManager(path, 0).GetCoins(), 130);
    EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::TempPathFor(path)));
}

// Opening the store clears whatever sits at the temporary name, and for a link it removes the link
// itself. If the link were followed on saving, the save's bytes would overwrite the file it points
// to.
TEST_F(SaveManagerTest, LinkLeftAtTheTemporaryNameIsRemovedAtOpen) {
    std::string path = DataFile("saves.json");
    std::string victim = DataFile("elsewhere.txt");
    WriteFile(victim, "precious");
    std::filesystem::create_symlink(victim, engine::AtomicFile::TempPathFor(path));
    SaveManager store(path, 10);
    // symlink_status looks at the link itself. A plain exists would follow it and report on
    // elsewhere.txt instead.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(engine::AtomicFile::TempPathFor(path))));
    ASSERT_TRUE(store.Save(path));
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_EQ(SaveManager(path, 0).GetCoins(), 10);
}

// A save that fails returns false, logs an error and leaves the last good file byte for byte. The
// folder is put in place after the first save, so that save succeeds and gives the content to
// compare with.
TEST_F(SaveManagerTest, FailedWriteIsLoggedAndKeepsTheOldFile) {
    std::string path = DataFile("saves.json");
    SaveManager store(path, 50);
    ASSERT_TRUE(store.Save(path));
    std::string before = ReadFile(path);
    // A folder where the temporary file should go makes the write fail.
    std::filesystem::create_directory(engine::AtomicFile::TempPathFor(path));
    store.SetCoinsData(60);
    engine::LogCapture log;
    EXPECT_FALSE(store.Save(path));
    EXPECT_TRUE(log.Contains(Log::Level::Error, "The save file was not written"));
    EXPECT_EQ(ReadFile(path), before);
}

// Mask paths are checked when a save is opened, not when it is written: the outside path goes into
// the file and is gone after reopening, with a warning. The record itself stays, only without its
// mask.
TEST_F(SaveManagerTest, MaskPathHonouredOnlyInsideTheDataFolder) {
    std::string inside = DataFile("catsmask.png");
    struct Case { std::string mask; bool kept; };
    // The path with ".." begins with the data folder's text but leads out of it. "data-other"
    // shares the first letters of "data" yet is a sibling, so a bare comparison of string
    // beginnings would wrongly accept it.
    const Case cases[] = {
        {inside, true},
        {DataFile("masks/dogsmask.png"), true},
        {"/etc/passwd", false},
        {DataFile("../assets/settings.json"), false},
        {(root / "data-other" / "x.png").string(), false},
    };
    for (const Case& c : cases) {
        std::string path = DataFile("saves.json");
        // From the second case on this opens the file the previous case wrote. Storing cats again
        // replaces that record, and the capture starts later, so warnings from this opening are
        // not counted.
        SaveManager store(path, 0);
        auto info = std::make_shared<LevelInfo>("cats", 1);
        info->maskPath = c.mask;
        store.SetDirectoryState(info);
        ASSERT_TRUE(store.Save(path));
        engine::LogCapture log;
        SaveManager reopened(path, 0);
        auto record = reopened.GetDirectoryState("cats");
        EXPECT_EQ(record->maskPath.has_value(), c.kept) << c.mask;
        if (c.kept) {
            EXPECT_EQ(*record->maskPath, c.mask);
        }
        EXPECT_EQ(log.Contains(Log::Level::Warning, "is outside the data folder"), !c.kept) << c.mask;
    }
}

}  // namespace
