// The back key on every screen: one press closes the topmost popup or panel,
// the browser goes up a group and then to the main menu, the main menu itself
// stays, and a bare level opens its menu.

#include <gtest/gtest.h>

#include <string>

#include "content/DataToSave.h"
#include "engine/io/Prefs.h"
#include "modes/Gallery.h"
#include "tests/level/LevelFixture.h"
#include "tests/menu/MenuFixture.h"
#include "ui/DirectoryPopup.h"
#include "ui/MainMenuManager.h"

namespace {

class MenuBackKeyTest : public MenuTest {
protected:
    void Back() {
        driver->Key("escape");
        driver->Frames(2);
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(driver->Tap(path)) << path;
        driver->Frames(2);
    }
    bool MainButtons() { return driver->IsActive("Canvas/Buttons/Play"); }
};

TEST_F(MenuBackKeyTest, EveryMenuScreenGoesBackOneStepAtATime) {
    Boot();
    data->adsSettings.GDPRconsent = true;
    data->adsSettings.gdprButton = true;
    ReloadMenu();

    // The main menu itself stays (a window has its own close).
    Back();
    EXPECT_TRUE(MainButtons());

    Tap("Canvas/Buttons/About");
    ASSERT_TRUE(driver->IsActive("Canvas/About"));
    Back();
    EXPECT_FALSE(driver->IsActive("Canvas/About"));
    EXPECT_TRUE(MainButtons());

    // (The language list, which this one-language pack has not, is walked in its own test.)
    Tap("Canvas/Buttons/Settings/Privacy");
    Tap("Canvas/GDPR/Card/Front/Ads");
    ASSERT_TRUE(driver->IsActive("Canvas/GDPR/Card/AdsPage"));
    Back();
    EXPECT_EQ(driver->Find("Canvas/GDPR"), nullptr);
    EXPECT_TRUE(MainButtons());

    // The browser: a gallery first, then up from a group, then the menu.
    OpenBrowser();
    Tap("Content/Group First");
    ASSERT_EQ(ui::DirectoryPopup::currentState, "First");
    Browser()->SpawnGallery("colors");
    driver->Frames(1);
    ASSERT_NE(engine::Component::FindObjectOfType<modes::Gallery>(), nullptr);
    Back();
    EXPECT_EQ(engine::Component::FindObjectOfType<modes::Gallery>(), nullptr);
    EXPECT_EQ(ui::DirectoryPopup::currentState, "First") << "one press, one step";
    Back();
    EXPECT_EQ(ui::DirectoryPopup::currentState, "main");
    EXPECT_TRUE(driver->IsActive("Canvas/Directories"));
    Back();
    EXPECT_FALSE(driver->IsActive("Canvas/Directories"));
    EXPECT_TRUE(MainButtons());
    Back();
    EXPECT_TRUE(MainButtons());
}

TEST_F(MenuBackKeyTest, TheConsentDialogAndTheCloudPopupCloseAndOnlyTheTopOne) {
    Boot();
    data->adsSettings.GDPRconsent = true;
    data->adsSettings.consentOnStart = true;
    engine::Prefs::SetInt("confirmed", 0);
    ReloadMenu();
    ASSERT_NE(driver->Find("Canvas/GDPR_dialog"), nullptr);
    content::DataToSave cloud;
    cloud.levelsInfo.push_back(std::make_shared<content::LevelInfo>("shapes", 2));
    data->CheckIsPopupNeeded(cloud.ToJson());
    driver->Frames(2);
    ASSERT_NE(driver->Find("Canvas/SavePopup"), nullptr);
    Back();
    EXPECT_EQ(driver->Find("Canvas/SavePopup"), nullptr);
    EXPECT_NE(driver->Find("Canvas/GDPR_dialog"), nullptr) << "the dialog below stays";
    Back();
    EXPECT_EQ(driver->Find("Canvas/GDPR_dialog"), nullptr);
    EXPECT_EQ(engine::Prefs::GetInt("confirmed", 0), 0) << "closed, not confirmed: it asks again next start";
    EXPECT_EQ(data->saveInstance()->GetDirectoryState("shapes")->currentLevel, 1) << "the cloud copy was not taken";
}

TEST_F(MenuBackKeyTest, AGalleryGoesWithTheBrowser) {
    Boot();
    OpenBrowser();
    Browser()->SpawnGallery("colors");
    driver->Frames(1);
    Tap("Directories/Header/Back");  // under the gallery a tap cannot reach it; the handler can
    auto* menu = engine::Component::FindObjectOfType<ui::MainMenuManager>();
    if (driver->IsActive("Canvas/Directories")) menu->BackHandler();
    driver->Frames(2);
    EXPECT_FALSE(driver->IsActive("Canvas/Directories"));
    EXPECT_EQ(engine::Component::FindObjectOfType<modes::Gallery>(), nullptr);
}

class LevelBackKeyTest : public LevelTest {
protected:
    void Back() {
        driver->Key("escape");
        driver->Frames(2);
    }
};

TEST_F(LevelBackKeyTest, TheLevelOpensItsMenuAndEveryPopupClosesWithoutOpeningIt) {
    Boot();
    Play("words");
    WaitForBoard();
    Back();
    EXPECT_TRUE(driver->IsActive("Canvas/MenuPopup"));
    Back();
    EXPECT_FALSE(driver->IsActive("Canvas/MenuPopup"));

    OpenHints();
    Back();
    EXPECT_FALSE(driver->IsActive("Canvas/HintPopup"));
    EXPECT_FALSE(driver->IsActive("Canvas/MenuPopup"));

    content::DataToSave cloud;
    cloud.levelsInfo.push_back(std::make_shared<content::LevelInfo>("words", 3));
    data->CheckIsPopupNeeded(cloud.ToJson());
    driver->Frames(2);
    ASSERT_NE(driver->Find("Canvas/SavePopup"), nullptr);
    Back();
    EXPECT_EQ(driver->Find("Canvas/SavePopup"), nullptr);
    EXPECT_FALSE(driver->IsActive("Canvas/MenuPopup"));
    Back();
    EXPECT_TRUE(driver->IsActive("Canvas/MenuPopup")) << "with nothing open the level's menu opens again";
}

}  // namespace
