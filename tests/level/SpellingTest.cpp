#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "content/Language.h"
#include "level/LetterCase.h"

using level::LetterCase;
using level::LevelManager;

namespace {

// One answer of the "spell" category as an author writes it, the content
// language it is played in (on an English device: the content's case rules
// hold whatever the device's are), the labels a player sees on its tiles in
// answer order, and what a player types for it.
struct Spelling {
    const char* language;
    int task;
    std::vector<std::string> labels;
    std::string typed;
    friend void PrintTo(const Spelling& s, std::ostream* os) { *os << s.language << " task " << s.task; }
};

class SpellingTest : public LevelTest, public ::testing::WithParamInterface<Spelling> {
protected:
    void SetUp() override { setenv("LC_ALL", "en_US.UTF-8", 1); }
    void TearDown() override {
        LevelTest::TearDown();
        unsetenv("LC_ALL");
    }

    // Opens the task afresh (the last solve moved the category on) with the board alive.
    void Open() {
        // Through the menu, so the level that was playing has saved its own record first.
        engine::SceneManager::LoadScene(0);
        driver->Frames(2);
        data->saveInstance()->SetDirectoryState(std::make_shared<content::LevelInfo>("spell", GetParam().task));
        data->currentDir = "spell";
        engine::SceneManager::LoadScene(1);
        driver->Frames(2);
        WaitForBoard();
        ASSERT_EQ(Screen().letterFieldsList.size(), GetParam().labels.size());
        for (const auto& letter : Screen().letterList)
            EXPECT_TRUE(LetterCase::HasTileForm(letter->identity)) << "a pool tile for \"" << letter->identity << "\"";
    }

    // The level was solved: the next task of the category is playing.
    void ExpectSolved(const char* how) {
        driver->Frames(3);
        ASSERT_TRUE(LevelManager::infoTosave);
        EXPECT_EQ(LevelManager::infoTosave->currentLevel, GetParam().task + 1) << "not solved " << how;
    }

    level::Letter* AnyTappableLetter() {
        for (const auto& ref : Screen().letterList)
            if (ref && ref->GetComponent<engine::Button>()->interactable) return ref;
        ADD_FAILURE() << "no tappable pool letter";
        return nullptr;
    }

    std::string Labels() {
        std::string out;
        for (const auto& label : GetParam().labels) out += label;
        return out;
    }
};

TEST_P(SpellingTest, SolvedByTapsTypingAndTheSolveHint) {
    Boot([](content::DataManager& d) {
        NoWinPopup(d);
        d.startCoins = 5000;
    });
    const Spelling& s = GetParam();
    // The fixture's content file stands in for one of this language.
    content::Language::SetCurrent(s.language);

    // Taps on the tiles that show each label, as a player reads them.
    Open();
    for (const auto& label : s.labels) TapObject(PoolLetter(label));
    EXPECT_EQ(Slots(), Labels());
    ExpectSolved("by taps");

    Open();
    driver->Type(s.typed);
    EXPECT_EQ(Slots(), Labels());
    ExpectSolved("by typing");

    Open();
    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/Solve"));
    EXPECT_EQ(Slots(), Labels());
    EXPECT_TRUE(LevelManager::rightAnswerList.empty()) << "every grapheme was revealed";
    ExpectSolved("by the Solve hint");
}

TEST_P(SpellingTest, EachRevealLandsOnItsOwnCell) {
    Boot([](content::DataManager& d) { d.startCoins = 5000; });
    const Spelling& s = GetParam();
    content::Language::SetCurrent(s.language);
    Open();
    const level::Graphemes answer = LevelManager::rightAnswerNoSpaces;
    auto& fields = Screen().letterFieldsList;
    for (size_t k = 0; k < s.labels.size(); ++k) {
        // A letter the player placed is taken back by the reveal.
        if (k + 1 < s.labels.size()) TapObject(AnyTappableLetter());
        OpenHints();
        ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/RevealLetter"));
        driver->Frames(1);
        ASSERT_TRUE(fields[k]->isLocked) << "reveal " << k + 1;
        EXPECT_EQ(fields[k]->text->text, s.labels[k]) << "reveal " << k + 1;
        EXPECT_EQ(fields[k]->identity, answer[k]) << "reveal " << k + 1;
        for (size_t later = k + 1; later < fields.size(); ++later) EXPECT_TRUE(fields[later]->isEmpty);
    }
    driver->Frames(3);
    EXPECT_TRUE(level::UIManager::levelCompleted) << "the last reveal completes the answer";
}

// Greek capitals drop the accent, so "ό" and "ο" both show "Ο": a player who
// puts them the other way round has spelled what the picture asks for.
TEST_F(LevelTest, TilesThatLookAlikeMayStandInForEachOther) {
    Boot(NoWinPopup);
    content::Language::SetCurrent("greek");
    Play("spell", 3);
    WaitForBoard();
    const level::Graphemes answer = LevelManager::rightAnswerNoSpaces;
    for (const auto& wanted : answer) {
        const std::string label = LetterCase::UpperLabel(wanted);
        level::Letter* pick = nullptr;
        // Of the tiles showing the label, the one of another grapheme when there is one.
        for (const auto& ref : Screen().letterList)
            if (ref->GetComponent<engine::Button>()->interactable && ref->textField->text == label &&
                (!pick || pick->identity == wanted))
                pick = ref;
        ASSERT_NE(pick, nullptr) << label;
        TapObject(pick);
    }
    std::vector<std::string> placed;
    for (const auto& field : Screen().letterFieldsList) placed.push_back(field->identity);
    EXPECT_NE(placed, answer) << "the two omicrons went the other way round";
    driver->Frames(3);
    EXPECT_EQ(LevelManager::infoTosave->currentLevel, 4) << "solved";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SpellingTest,
    ::testing::Values(
        Spelling{"english", 1, {"N", "E", "W", "Y", "O", "R", "K"}, "new york"},
        // ß shows SS on one tile; typing ß or the capital ẞ reaches it
        Spelling{"german", 2, {"S", "T", "R", "A", "SS", "E"}, "Stra\xE1\xBA\x9E" "e"},
        // final ς shows Σ; typed in capitals the word ends with Σ
        Spelling{"greek", 3, {"\xCE\x94", "\xCE\xA1", "\xCE\x9F", "\xCE\x9C", "\xCE\x9F", "\xCE\xA3"},
                 "\xCE\x94\xCE\xA1\xCE\x8C\xCE\x9C\xCE\x9F\xCE\xA3"},
        // dotless ı in Turkish and in English, where it shows I
        Spelling{"turkish", 4, {"K", "I", "R", "M", "I", "Z", "I"}, "KIRMIZI"},
        // typed on a keyboard without ı: the tile that shows I is taken
        Spelling{"english", 4, {"K", "I", "R", "M", "I", "Z", "I"}, "KIRMIZI"},
        // dotted İ: plain i in Turkish, i + combining dot (one tile) elsewhere
        Spelling{"turkish", 5, {"\xC4\xB0", "Z", "M", "\xC4\xB0", "R"}, "izmir"},
        Spelling{"english", 5, {"\xC4\xB0", "Z", "M", "I", "R"}, "\xC4\xB0zmir"},
        Spelling{"russian", 6, {"\xD0\x81", "\xD0\x96", "\xD0\x98", "\xD0\x9A"}, "\xD1\x91\xD0\xB6\xD0\xB8\xD0\xBA"},
        // written and typed as base letters plus combining accents
        Spelling{"french", 7, {"\xC3\x89", "T", "\xC3\x89"}, "e\xCC\x81te\xCC\x81"},
        Spelling{"english", 8, {"I", "\xE2\x9D\xA4\xEF\xB8\x8F", "N", "Y"}, "i\xE2\x9D\xA4\xEF\xB8\x8Fny"},
        Spelling{"english", 9, {"T", "-", "R", "E", "X"}, "t-rex"},
        Spelling{"english", 10, {"7", "U", "P"}, "7up"},
        // "_" is a gap like a space: no tile, nothing to spell
        Spelling{"english", 11, {"I", "C", "E", "C", "R", "E", "A", "M"}, "ICE CREAM"}));

}  // namespace
