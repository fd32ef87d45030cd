/*
 * Drives three sets of popups through the booted game: the level's pause menu, the main menu's
 * language list and the promotion popups. Tests tap objects by their scene path, step frames so
 * the game can act on the input, then read the scene, the saved data, Prefs and the static
 * LevelManager::isPaused. The three fixtures build on LevelTest and add helpers that bring their
 * popup up. What a test wants configured goes in before or during Boot, the recording link opener
 * after it, and Play then starts the level that is looked at.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/SceneNames.h"
#include "content/UpperCase.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/Resources.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/Image.h"
#include "tests/level/LevelFixture.h"
#include "tests/menu/MoreGamesCases.h"

using level::LevelManager;

namespace {

// The level's pause menu, through the real scene.
class MenuPopupTest : public LevelTest {
protected:
    // Needs a level already on screen. A failed ASSERT here ends only this helper: the calling
    // test records the failure and runs on.
    void Open() {
        ASSERT_TRUE(driver->Tap("Canvas/TopBar/MenuButton"));
        driver->Frames(1);
        ASSERT_TRUE(driver->IsActive("Canvas/MenuPopup"));
    }
};

TEST_F(MenuPopupTest, OpeningPausesTheLevelAndClosingResumesIt) {
    Boot();
    Play("words");
    WaitForBoard();
    // Dropped after the board is up, so the one "menus" sound counted below can only come from
    // opening the menu.
    engine::AudioDevice::ClearPlayed();
    Open();
    EXPECT_TRUE(LevelManager::isPaused);
    EXPECT_EQ(SoundsNamed("menus"), 1);
    driver->Type("a");
    EXPECT_EQ(Slots(), "....") << "the board takes no keys while the menu is open";
    ASSERT_TRUE(driver->Tap("Canvas/MenuPopup/Card/BackToGame"));
    driver->Frames(1);
    EXPECT_FALSE(driver->IsActive("Canvas/MenuPopup"));
    EXPECT_FALSE(LevelManager::isPaused);
}

TEST_F(MenuPopupTest, TheBackKeyOpensTheMenuOnTheBareLevelAndClosesWhatIsOpen) {
    Boot();
    Play("words");
    WaitForBoard();
    driver->Key("escape");
    driver->Frames(1);
    EXPECT_TRUE(driver->IsActive("Canvas/MenuPopup"));
    driver->Key("escape");
    driver->Frames(1);
    EXPECT_FALSE(driver->IsActive("Canvas/MenuPopup"));
    EXPECT_FALSE(LevelManager::isPaused);

    // The back key that closes the hints popup does not open the menu as well.
    OpenHints();
    // Two frames rather than one, so a menu that opened a frame after the hints popup closed would
    // be caught too.
    driver->Key("escape");
    driver->Frames(2);
    EXPECT_FALSE(driver->IsActive("Canvas/HintPopup"));
    EXPECT_FALSE(driver->IsActive("Canvas/MenuPopup"));
}

TEST_F(MenuPopupTest, MusicOffAtTheStartShowsItsSwitchHalfTransparent) {
    Boot();
    // Switched off before Play, so the level scene and its menu start with music already off
    // instead of seeing it toggled.
    sound::MusicManager::instance()->SetMusic(false);
    Play("words");
    WaitForBoard();
    Open();
    const float music = driver->Find("Canvas/MenuPopup/Card/Music")->GetComponent<engine::Image>()->color.a;
    const float sounds = driver->Find("Canvas/MenuPopup/Card/Sounds")->GetComponent<engine::Image>()->color.a;
    // Measured against the neighbouring Sounds switch, not a fixed value: if that one has alpha 1,
    // Music must have 0.5.
    EXPECT_NEAR(music, sounds - 0.5f, 1e-5);
    ASSERT_TRUE(driver->Tap("Canvas/MenuPopup/Card/Music"));
    EXPECT_TRUE(sound::MusicManager::instance()->isMusic);
}

TEST_F(MenuPopupTest, MainMenuLeavesTheLevelAndKeepsItsProgress) {
    Boot();
    Play("words");
    WaitForBoard();
    OpenHints();
    // Revealing one letter gives the level some progress to lose; the 1 read from the saved data
    // at the end is this letter.
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/RevealLetter"));
    driver->Frames(1);
    Open();
    ASSERT_TRUE(driver->Tap("Canvas/MenuPopup/Card/BackToMainMenu"));
    driver->Frames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, scenes::menu);
    auto saved = data->GetData("words").savedData;
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->lettersOppened, 1);
}

TEST_F(MenuPopupTest, MoreGamesOpensTheMakersPage) {
    for (const MoreGamesCase& c : moreGamesCases) {
        // Each case needs its own boot, because the address is set on the DataManager while it is
        // being configured. A case without a setting leaves the default untouched, which differs
        // from setting an empty address.
        Boot([&](content::DataManager& d) {
            if (c.setting) d.moreGamesUrl = *c.setting;
        });
        auto recorder = std::make_unique<engine::RecordingLinkOpener>();
        // The opener takes ownership in the next line, so the raw pointer is kept to read the
        // recorded links afterwards.
        auto* links = recorder.get();
        engine::LinkOpener::SetCurrent(std::move(recorder));
        Play("words");
        WaitForBoard();
        Open();
        EXPECT_EQ(driver->IsActive("Canvas/MenuPopup/Card/MoreGames"), !c.opened.empty()) << c.opened;
        // With no button shown there is nothing to tap, so this case ends at the check above.
        if (c.opened.empty()) continue;
        ASSERT_TRUE(driver->Tap("Canvas/MenuPopup/Card/MoreGames"));
        EXPECT_EQ(links->opened, std::vector<std::string>{c.opened});
    }
}

// The language list of the sample build's main menu.
class LanguagePopupTest : public LevelTest {
protected:
    // A returning player opens the list with the menu's language button.
    void OpenLanguages() {
        assets = "";
        Boot();
        // The list must be closed at first, or the tap below would prove nothing about the
        // language button.
        ASSERT_FALSE(driver->IsActive("Canvas/LanguagePopup"));
        ASSERT_TRUE(driver->Tap("Canvas/Buttons/Settings/Language"));
        driver->Frames(2);
        ASSERT_TRUE(driver->IsActive("Canvas/LanguagePopup"));
    }
    // The very first start: the list opens by itself.
    void FirstStart() {
        assets = "";
        language = "";
        Boot();
        driver->Frames(2);
        ASSERT_TRUE(driver->IsActive("Canvas/LanguagePopup"));
        // Showing the list must not store a language by itself. The tests that follow rely on the
        // key still being absent.
        ASSERT_FALSE(engine::Prefs::HasKey("language"));
    }
    // The button of language name (its flag).
    void Choose(const std::string& name) {
        // Goes by the visible label, so callers pass a language's own name, "Русский", and not the
        // stored key "russian".
        for (engine::GameObject* button : driver->Find("Canvas/LanguagePopup/Card/Languages")->children())
            if (button->Find("Text")->GetComponent<engine::Text>()->text == name) {
                // The frames after the tap let a scene load caused by the choice finish before the
                // caller looks at the menu.
                TapObject(button);
                driver->Frames(2);
                return;
            }
        ADD_FAILURE() << "no button " << name;
    }
    // Counts the scene loads that happen while action runs. The action has to step the frames
    // itself, as Choose does, or a load that comes later is missed. The subscription must end
    // before returning, since its callback refers to the local counter.
    int Loads(const std::function<void()>& action) {
        int loads = 0;
        auto counting = engine::SceneManager::sceneLoaded.Subscribe([&](int) { ++loads; });
        action();
        engine::SceneManager::sceneLoaded.Unsubscribe(counting);
        return loads;
    }
};

TEST_F(LanguagePopupTest, ListsEveryLanguageWithItsFlag) {
    OpenLanguages();
    engine::GameObject* field = driver->Find("Canvas/LanguagePopup/Card/Languages");
    ASSERT_EQ(field->childCount(), 2);
    // Each language by its own name, the one being played marked.
    EXPECT_EQ(field->GetChild(0)->Find("Text")->GetComponent<engine::Text>()->text, "English");
    EXPECT_EQ(field->GetChild(1)->Find("Text")->GetComponent<engine::Text>()->text, "Русский");
    EXPECT_TRUE(field->GetChild(0)->Find("Current")->activeSelf());
    EXPECT_FALSE(field->GetChild(1)->Find("Current")->activeSelf());
    EXPECT_EQ(field->GetChild(1)->GetComponent<engine::Image>()->sprite->texture, engine::Resources::LoadTexture("russian"));
}

TEST_F(LanguagePopupTest, ANewLanguageClearsRevealedLettersOnlyAndRebuildsTheMenu) {
    OpenLanguages();
    auto flags = std::make_shared<content::LevelInfo>("flags", 3);
    // Two kinds of help on one record: the revealed letters belong to the old language's answer
    // and must fall from 2 to 0, while the removed-letters flag must survive. The quiz record's
    // bet of 50 must survive as well.
    flags->lettersOppened = 2;
    flags->isLettersRemoved = true;
    data->saveInstance()->SetDirectoryState(flags);
    auto quiz = std::make_shared<content::LevelInfo>("flags_quiz", 2);
    quiz->levelBet = 50;
    data->saveInstance()->SetDirectoryState(quiz);
    EXPECT_EQ(Loads([&] { Choose("Русский"); }), 1);
    EXPECT_EQ(engine::Prefs::GetString("language", ""), "russian");
    auto savedFlags = data->GetData("flags").savedData;
    EXPECT_EQ(savedFlags->lettersOppened, 0);
    EXPECT_TRUE(savedFlags->isLettersRemoved);
    EXPECT_EQ(data->GetData("flags_quiz").savedData->levelBet, 50);
    EXPECT_EQ(driver->TextAt("Canvas/Buttons/Play"),
              content::ToUpperForContent(data->GetLocalizedValue(content::ElementType::play_button)));
    // Guards the comparison above, which would also hold if both sides were still English.
    EXPECT_NE(driver->TextAt("Canvas/Buttons/Play"), std::optional<std::string>("PLAY"));
    EXPECT_FALSE(driver->IsActive("Canvas/LanguagePopup")) << "a chosen language is not asked for again";
}

TEST_F(LanguagePopupTest, TheStoredLanguageOnlyCloses) {
    OpenLanguages();
    // English is already the stored language, so no scene load is expected; on a first start the
    // same choice counts as a change and gives 1.
    EXPECT_EQ(Loads([&] { Choose("English"); }), 0);
    EXPECT_FALSE(driver->IsActive("Canvas/LanguagePopup"));
}

TEST_F(LanguagePopupTest, TheFirstStartAsksAndTheFirstChoiceIsStored) {
    FirstStart();
    EXPECT_EQ(Loads([&] { Choose("English"); }), 1) << "nothing was stored, so english is a change";
    EXPECT_EQ(engine::Prefs::GetString("language", ""), "english");
    EXPECT_FALSE(driver->IsActive("Canvas/LanguagePopup"));
}

TEST_F(LanguagePopupTest, TheBackKeyClosesItWithoutAChange) {
    FirstStart();
    driver->Key("escape");
    driver->Frames(1);
    EXPECT_FALSE(driver->IsActive("Canvas/LanguagePopup"));
    EXPECT_FALSE(engine::Prefs::HasKey("language"));
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/Play")) << "the menu is there under it";
}

// The promotion popups at the levels their settings name (every second level here).
class PromotionPopupTest : public LevelTest {
protected:
    // The links are set first and which runs last, so a test's settings can override them.
    void Open(const Settings& which) {
        Boot([which](content::DataManager& d) {
            d.appUrl = "https://example.com/rate";
            d.appUrl2 = "https://example.com/words";
            d.appUrl6 = "https://example.com/quiz";
            which(d);
        });
        links = new engine::RecordingLinkOpener();
        engine::LinkOpener::SetCurrent(std::unique_ptr<engine::LinkOpener>(links));
        // Playing task 3 means two tasks are solved, which is where an interval of 2 brings the
        // popup up.
        Play("words", 3);
        driver->Frames(2);
    }
    // Not owned: LinkOpener holds the recorder that Open installs. Null until Open has run.
    engine::RecordingLinkOpener* links = nullptr;
};

void Rate(content::DataManager& d) {
    d.isRatePopupNeeded = true;
    d.afterEeachLevel = 2;
}

// The rate popup of the sample build at its tenth solved flag, drawn.
TEST_F(PromotionPopupTest, TheSampleRatePopupIsDrawnOverTheLevel) {
    assets = "";
    Boot({}, 1080, 1920, true);
    Play("flags", 11);
    driver->Seconds(0.5f);
    ASSERT_TRUE(driver->IsActive("Canvas/Main/RatePopup"));
    const char* folder = std::getenv("PQ_SCREENSHOT_DIR");
    ASSERT_TRUE(driver->Screenshot(engine::Paths::Join(folder ? folder : driver->DataDir(), "rate-popup.png")));
    EXPECT_NE(driver->TextAt("Canvas/Main/RatePopup/Card/Question"), data->GetLocalizedValue(content::ElementType::never));
}

TEST_F(PromotionPopupTest, GoingPaysTwoHundredFiftyOpensTheLinkAndSilencesThePopup) {
    Open(Rate);
    ASSERT_TRUE(driver->IsActive("Canvas/Main/RatePopup"));
    // Read before the tap, so the reward is checked as a difference: 100 coins would have to
    // become 350.
    const int coins = data->coins;
    engine::AudioDevice::ClearPlayed();
    ASSERT_TRUE(driver->Tap("Canvas/Main/RatePopup/Card/Go"));
    driver->Frames(1);
    EXPECT_FALSE(driver->IsActive("Canvas/Main/RatePopup"));
    EXPECT_EQ(data->coins, coins + 250);
    EXPECT_EQ(SoundsNamed("coins"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("rate", 0), 1);
    EXPECT_EQ(links->opened, std::vector<std::string>{"https://example.com/rate"});
    // The same task that showed the popup before; only the stored "rate" value of 1 keeps it away
    // now.
    Play("words", 3);
    EXPECT_FALSE(driver->IsActive("Canvas/Main/RatePopup"));
}

TEST_F(PromotionPopupTest, NeverSilencesOnlyItsOwnPopup) {
    Open([](content::DataManager& d) {
        d.isGeneralQuizPopupNeeded = true;
        d.generalquizafterEeachLevel = 2;
        d.isWordsPopupNeeded = true;
        d.wordsafterEeachLevel = 2;
    });
    // Both popups are due on the same level, so a refusal stored for the wrong one would show up
    // below.
    ASSERT_TRUE(driver->IsActive("Canvas/Main/GeneralQuizPopup"));
    ASSERT_TRUE(driver->IsActive("Canvas/Main/WordsPopup"));
    ASSERT_TRUE(driver->Tap("Canvas/Main/GeneralQuizPopup/Card/Row/Never"));
    driver->Frames(1);
    EXPECT_EQ(engine::Prefs::GetInt("promo_generalquiz", 0), 1);
    EXPECT_FALSE(engine::Prefs::HasKey("promo_words"));
    EXPECT_TRUE(links->opened.empty());
}

TEST_F(PromotionPopupTest, LaterAndTheBackKeyStoreNothingAndItComesBack) {
    Open(Rate);
    ASSERT_TRUE(driver->Tap("Canvas/Main/RatePopup/Card/Row/Later"));
    driver->Frames(1);
    EXPECT_FALSE(driver->IsActive("Canvas/Main/RatePopup"));
    EXPECT_FALSE(engine::Prefs::HasKey("rate"));
    // Replays the same task: as Later stored nothing, the popup is due again.
    Play("words", 3);
    driver->Frames(2);
    ASSERT_TRUE(driver->IsActive("Canvas/Main/RatePopup"));
    // With the board up, the back key would open the pause menu on a bare level, so the menu
    // staying shut shows that the popup used up the key.
    WaitForBoard();
    driver->Key("escape");
    driver->Frames(2);
    EXPECT_FALSE(driver->IsActive("Canvas/Main/RatePopup"));
    EXPECT_FALSE(driver->IsActive("Canvas/MenuPopup")) << "the key that closed the popup opens nothing";
    EXPECT_FALSE(engine::Prefs::HasKey("rate"));
}

}  // namespace
