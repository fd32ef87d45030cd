#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "../support/TempFolder.h"
#include "MenuFixture.h"
#include "MoreGamesCases.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LinkOpener.h"
#include "sound/MusicManager.h"
#include "ui/MainMenuManager.h"

namespace {

class MenuButtonsTest : public MenuTest {};

TEST_F(MenuButtonsTest, PlayShowsTheBrowserAndHidesTheMainButtons) {
    Boot();
    EXPECT_FALSE(driver->IsActive("Canvas/Directories"));
    auto* menu = engine::Component::FindObjectOfType<ui::MainMenuManager>();
    ASSERT_NE(menu, nullptr);
    // The about panel is opened first so that PlayHandler has something to close.
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/About"));
    driver->Frames(1);
    EXPECT_TRUE(menu->aboutTransform->activeSelf());
    menu->PlayHandler();
    driver->Frames(1);
    EXPECT_TRUE(menu->directories->activeSelf());
    EXPECT_FALSE(menu->buttons->activeSelf());
    EXPECT_FALSE(menu->aboutTransform->activeSelf());
    // One for the tap on About and one for PlayHandler.
    EXPECT_EQ(SoundsNamed("blup"), 2);
}

TEST_F(MenuButtonsTest, MoreGamesOpensItsPageThroughTheLinkOpener) {
    namespace fs = std::filesystem;
    const fs::path pack = fs::temp_directory_path() / ("pq-more-games-" + std::to_string(::getpid()));
    for (const MoreGamesCase& c : moreGamesCases) {
        testing_support::RemoveFolder(pack);
        fs::copy(PQ_FIXTURES_DIR "/menu", pack, fs::copy_options::recursive);
        if (c.setting) {
            std::ifstream in(pack / "settings.json");
            engine::Json settings = engine::Json::parse(in);
            in.close();
            settings["moreGamesUrl"] = *c.setting;
            std::ofstream(pack / "settings.json") << engine::DumpPretty(settings);
        }
        driver.reset();
        Boot(pack.string());
        auto recorder = std::make_unique<engine::RecordingLinkOpener>();
        auto* links = recorder.get();
        engine::LinkOpener::SetCurrent(std::move(recorder));
        EXPECT_EQ(driver->IsActive("Canvas/Buttons/MoreGames"), !c.opened.empty()) << c.opened;
        if (c.opened.empty()) continue;
        ASSERT_TRUE(driver->Tap("Canvas/Buttons/MoreGames"));
        driver->Frames(1);
        EXPECT_EQ(links->opened, std::vector<std::string>{c.opened});
    }
    driver.reset();
    testing_support::RemoveFolder(pack);
}

// A link and whether IsSafeLink is expected to accept it.
struct LinkCase {
    const char* url;
    bool safe;
};

class LinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTest, OnlyPlainWebLinksAreOpened) {
    EXPECT_EQ(engine::LinkOpener::IsSafeLink(GetParam().url), GetParam().safe) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Links, LinkTest,
                         ::testing::Values(LinkCase{"https://example.com/more", true},
                                           LinkCase{"http://example.com", true}, LinkCase{"https://", false},
                                           LinkCase{"", false}, LinkCase{"file:///etc/passwd", false},
                                           LinkCase{"javascript:alert(1)", false},
                                           LinkCase{"https://example.com/a b", false},
                                           LinkCase{"https://example.com/\n--help", false},
                                           LinkCase{"-https://example.com", false},
                                           LinkCase{"HTTPS://example.com", false}));

TEST_F(MenuButtonsTest, RefusedLinkIsLoggedAndNotOpened) {
    Boot();
    auto recorder = std::make_unique<engine::RecordingLinkOpener>();
    auto* links = recorder.get();
    engine::LinkOpener::SetCurrent(std::move(recorder));
    // The check comes before the opener is asked: the call returns false, the recorder stays empty
    // and a warning goes to the log.
    EXPECT_FALSE(engine::LinkOpener::OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(links->opened.empty());
    EXPECT_TRUE(driver->Logs().Contains(engine::Log::Level::Warning, "Link refused"));
}

TEST_F(MenuButtonsTest, SwitchedOffMusicAndSoundsStartDimmed) {
    Boot();
    // Finds the image anew at each call, because ReloadMenu builds new objects and an image
    // pointer from before it would be stale.
    auto alpha = [&](const char* path) { return driver->Find(path)->GetComponent<engine::Image>()->color.a; };
    // Measured while the music is on, so the test depends on the difference of 0.5 and not on the
    // button's own alpha.
    const float bright = alpha("Canvas/Buttons/Settings/Music");
    sound::MusicManager::instance()->SetMusic(false);
    ReloadMenu();
    EXPECT_NEAR(alpha("Canvas/Buttons/Settings/Music"), bright - 0.5f, 1e-5);
    // Only the music was switched off, so the other button must keep its full alpha.
    EXPECT_NEAR(alpha("Canvas/Buttons/Settings/Sounds"), bright, 1e-5);
    // The button turns the music back on and its look back.
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/Settings/Music"));
    driver->Frames(1);
    EXPECT_TRUE(sound::MusicManager::instance()->isMusic);
    EXPECT_NEAR(alpha("Canvas/Buttons/Settings/Music"), bright, 1e-5);
}

TEST_F(MenuButtonsTest, LanguageButtonOnlyWithTwoOrMoreLanguages) {
    Boot();
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/Settings/Language"));
    driver.reset();
    Boot("");  // the sample build has two languages
    ASSERT_TRUE(driver->IsActive("Canvas/Buttons/Settings/Language"));
    // Drops the sounds of booting, so the count below is the tap's alone.
    engine::AudioDevice::ClearPlayed();
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/Settings/Language"));
    driver->Frames(1);
    EXPECT_TRUE(driver->IsActive("Canvas/LanguagePopup"));
    EXPECT_EQ(SoundsNamed("blup"), 1);
}

TEST_F(MenuButtonsTest, AFinishedCategoryBringsTheMenuBackOnTheBrowser) {
    Boot();
    // The flag works once: the menu opens on the browser and clears it. If it stayed set, later
    // returns to the menu would open the browser too.
    data->isCategoryCompleted = true;
    ReloadMenu();
    EXPECT_FALSE(data->isCategoryCompleted);
    EXPECT_TRUE(driver->IsActive("Canvas/Directories"));
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons"));
}

// Stand-ins for the consent and cloud-save templates, which other screens provide.
void RegisterStandIns() {
    for (const char* name : {"GP_button", "DebugButton", "GDPR", "GDPR_dialog"})
        engine::Templates::Register(name, [](engine::GameObject& root) { root.transform.isRect = true; });
}

TEST_F(MenuButtonsTest, TheCloudSaveButtonGoesWithTheMainButtons) {
    Boot();
    RegisterStandIns();
    // Both flags are set before the reload, since the buttons are created with the menu.
    data->adsSettings.googlePlaySaves = true;
    data->debugButton = true;
    ReloadMenu();
    auto* menu = engine::Component::FindObjectOfType<ui::MainMenuManager>();
    ASSERT_TRUE(menu->gpButton);
    EXPECT_EQ(menu->gpButton->parent(), menu->mainTransform.get());
    EXPECT_NE(menu->mainTransform->Find("DebugButton"), nullptr);
    // The button follows the main buttons through three changes: hidden by the browser, back with
    // its Back button, hidden again by the about panel.
    OpenBrowser();
    EXPECT_FALSE(menu->gpButton->activeSelf());
    ASSERT_TRUE(driver->Tap("Directories/Header/Back"));
    driver->Frames(1);
    EXPECT_TRUE(menu->gpButton->activeSelf());
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/About"));
    driver->Frames(1);
    EXPECT_FALSE(menu->gpButton->activeSelf());
}

// The first four values are the settings and the stored answer to set up; the last two are what
// the menu must then show.
struct ConsentCase {
    bool consent, button, onStart;
    int confirmed;
    bool buttonShown, dialogShown;
};

// The fixture already derives from the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in that base a second time.
class ConsentTest : public MenuButtonsTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, ConsentButtonAndFirstStartDialogFollowTheSettings) {
    const ConsentCase& c = GetParam();
    Boot();
    RegisterStandIns();
    data->adsSettings.GDPRconsent = c.consent;
    data->adsSettings.gdprButton = c.button;
    data->adsSettings.consentOnStart = c.onStart;
    // Set together with the settings above before the reload, because the start of the menu
    // decides about the dialog.
    engine::Prefs::SetInt("confirmed", c.confirmed);
    ReloadMenu();
    EXPECT_EQ(driver->IsActive("Canvas/Buttons/Settings/Privacy"), c.buttonShown);
    EXPECT_EQ(driver->Find("Canvas/GDPR_dialog") != nullptr, c.dialogShown);
    if (c.buttonShown) {
        ASSERT_TRUE(driver->Tap("Canvas/Buttons/Settings/Privacy"));
        driver->Frames(1);
        EXPECT_NE(driver->Find("Canvas/GDPR"), nullptr);
    }
}

// The button needs consent and button, whatever was confirmed. The dialog needs consent, onStart
// and a confirmed value of 0, so the third case shows it without the button, and the fourth and
// fifth show the button without it.
INSTANTIATE_TEST_SUITE_P(Settings, ConsentTest,
                         ::testing::Values(ConsentCase{false, true, true, 0, false, false},
                                           ConsentCase{true, true, true, 0, true, true},
                                           ConsentCase{true, false, true, 0, false, true},
                                           ConsentCase{true, true, true, 1, true, false},
                                           ConsentCase{true, true, false, 0, true, false}));

TEST_F(MenuButtonsTest, ClearSavedDataDeletesTheSaveFileOnly) {
    Boot();
    const std::string folder = engine::Paths::persistentDataPath();
    // Only the existence of the two files matters here, not what is in them; each unnamed stream
    // closes its file at once.
    std::ofstream(engine::Paths::Join(folder, "saves.json")) << "00";
    std::ofstream(engine::Paths::Join(folder, "keep.txt")) << "x";
    ui::MainMenuManager::ClearSavedData();
    EXPECT_FALSE(std::filesystem::exists(engine::Paths::Join(folder, "saves.json")));
    EXPECT_TRUE(std::filesystem::exists(engine::Paths::Join(folder, "keep.txt")));
    ui::MainMenuManager::ClearSavedData();  // nothing to delete is fine
}

}  // namespace
