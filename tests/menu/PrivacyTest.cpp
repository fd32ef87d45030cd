// The consent dialog and popup, the cloud copy's popup and the debug buttons,
// through the real menu scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/DataToSave.h"
#include "content/SaveManager.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/Text.h"
#include "tests/menu/MenuFixture.h"

namespace {

using engine::Prefs;

// The tests change settings on the running data manager and then load the menu again, so that the
// new scene is built with them. The settings and Prefs outlive that reload.
class PrivacyTest : public MenuTest {
protected:
    // A build with the consent screens, on its first starts until confirmed.
    void BootWithConsent() {
        // Boot has to come first because it sets data. The reload at the end is what brings the
        // dialog up, with "confirmed" at 0 and the consent settings on.
        Boot();
        data->adsSettings.GDPRconsent = true;
        data->adsSettings.gdprButton = true;
        data->adsSettings.consentOnStart = true;
        Prefs::SetInt("confirmed", 0);
        ReloadMenu();
    }

    // A button counts as marked when its image has a tint other than white. A missing button is
    // reported as a failure as well as returned as false, so a check that expects false cannot
    // pass by a wrong path.
    bool Marked(const std::string& path) {
        engine::GameObject* button = driver->Find(path);
        if (!button) {
            ADD_FAILURE() << "no " << path;
            return false;
        }
        auto* image = button->GetComponent<engine::Image>();
        return !(image->color == engine::Color::White());
    }

    // Counts log entries by their exact text, so rewording that message in the game brings the
    // count to 0. The sum runs on through a test: one change of choice gives 1, a second gives 2.
    int AdRequests() {
        int n = 0;
        for (const auto& e : driver->Logs().Entries()) n += e.text == "Rewarded video and interstitial requested";
        return n;
    }

    // Runs two frames after the tap, so that a page turn or a removed popup has taken effect
    // before the next check.
    void Tap(const std::string& path) {
        ASSERT_TRUE(driver->Tap(path)) << path;
        driver->Frames(2);
    }

    // A cloud copy: coins and (category, task) records.
    static std::string Cloud(int coins, const std::vector<std::pair<std::string, int>>& records) {
        // Written by the same ToJson as a real save, so the copy follows the save format. Records
        // keep the order given, which the popup's list shows.
        content::DataToSave copy;
        copy.coinsCount = coins;
        for (const auto& [name, level] : records)
            copy.levelsInfo.push_back(std::make_shared<content::LevelInfo>(name, level));
        return copy.ToJson();
    }
};

TEST_F(PrivacyTest, TheFirstStartDialogSwitchesTheAdsAndTurnsToItsSecondPageOnConfirm) {
    BootWithConsent();
    const std::string page = "Canvas/GDPR_dialog/Card/Page1/";
    ASSERT_NE(driver->Find("Canvas/GDPR_dialog"), nullptr);
    EXPECT_TRUE(Marked(page + "Choice/Yes"));
    EXPECT_FALSE(Marked(page + "Choice/No"));

    Tap(page + "Choice/No");
    // "No" sets the flag and stores 1 under "gdpr"; "Yes" clears the flag and stores 0.
    EXPECT_TRUE(data->adsSettings.nonpersonalizedAds);
    EXPECT_EQ(Prefs::GetInt("gdpr", 0), 1);
    EXPECT_TRUE(Marked(page + "Choice/No"));
    EXPECT_FALSE(Marked(page + "Choice/Yes"));
    EXPECT_EQ(AdRequests(), 1);
    EXPECT_FALSE(driver->Find(page + "Choice/No")->GetComponent<engine::Button>()->interactable)
        << "the choice in force rests";
    EXPECT_TRUE(driver->Find(page + "Choice/Yes")->GetComponent<engine::Button>()->interactable);
    // The choice in force again: nothing changes, nothing is asked for.
    Tap(page + "Choice/No");
    EXPECT_TRUE(Marked(page + "Choice/No"));
    EXPECT_FALSE(Marked(page + "Choice/Yes"));
    EXPECT_EQ(Prefs::GetInt("gdpr", 0), 1);
    EXPECT_EQ(AdRequests(), 1);

    // The same button has two steps: the first press stores the consent and turns to the second
    // page, the next one removes the dialog.
    Tap("Canvas/GDPR_dialog/Card/Confirm");
    EXPECT_EQ(Prefs::GetInt("confirmed", 0), 1);
    // The sounds were last cleared in Boot, so a count of 1 also shows that the choices made above
    // did not play this one.
    EXPECT_EQ(SoundsNamed("menus"), 1);
    EXPECT_FALSE(driver->IsActive("Canvas/GDPR_dialog/Card/Page1"));
    EXPECT_TRUE(driver->IsActive("Canvas/GDPR_dialog/Card/Page2"));
    Tap("Canvas/GDPR_dialog/Card/Confirm");
    EXPECT_EQ(driver->Find("Canvas/GDPR_dialog"), nullptr);

    // Confirmed: the next start shows no dialog; the stored choice comes back
    // with the save store and the menu's popup marks it.
    data->adsSettings.nonpersonalizedAds = false;
    // The flag was just cleared in memory, so if it is true after this call it was read back from
    // the stored 1.
    data->InitializeSaveData();
    EXPECT_TRUE(data->adsSettings.nonpersonalizedAds);
    ReloadMenu();
    EXPECT_EQ(driver->Find("Canvas/GDPR_dialog"), nullptr);
    Tap("Canvas/Buttons/Settings/Privacy");
    Tap("Canvas/GDPR/Card/Front/Ads");
    EXPECT_TRUE(Marked("Canvas/GDPR/Card/AdsPage/Choice/No"));
    EXPECT_FALSE(Marked("Canvas/GDPR/Card/AdsPage/Choice/Yes"));
}

TEST_F(PrivacyTest, ThePopupTurnsToTheAdsPageOpensThePolicyAndGoesBack) {
    BootWithConsent();
    // Two presses, one per page, take the dialog away so that the menu's own buttons can be used.
    Tap("Canvas/GDPR_dialog/Card/Confirm");
    Tap("Canvas/GDPR_dialog/Card/Confirm");
    auto* links = new engine::RecordingLinkOpener();
    engine::LinkOpener::SetCurrent(std::unique_ptr<engine::LinkOpener>(links));

    Tap("Canvas/Buttons/Settings/Privacy");
    EXPECT_TRUE(driver->IsActive("Canvas/GDPR/Card/Front"));
    EXPECT_FALSE(driver->IsActive("Canvas/GDPR/Card/AdsPage"));
    Tap("Canvas/GDPR/Card/Front/Policy");
    EXPECT_EQ(links->opened, std::vector<std::string>{data->adsSettings.policyLink});
    Tap("Canvas/GDPR/Card/Front/Ads");
    EXPECT_FALSE(driver->IsActive("Canvas/GDPR/Card/Front"));
    EXPECT_TRUE(driver->IsActive("Canvas/GDPR/Card/AdsPage"));
    Tap("Canvas/GDPR/Card/AdsPage/Choice/No");
    EXPECT_TRUE(data->adsSettings.nonpersonalizedAds);
    Tap("Canvas/GDPR/Card/AdsPage/Choice/Yes");
    EXPECT_FALSE(data->adsSettings.nonpersonalizedAds);
    // The default is 1 here, so a missing key would fail: the 0 must really have been stored.
    EXPECT_EQ(Prefs::GetInt("gdpr", 1), 0);
    EXPECT_EQ(AdRequests(), 2);
    engine::AudioDevice::ClearPlayed();
    Tap("Canvas/GDPR/Card/Back");
    // Back from the ads page removes the whole popup; it does not turn to the front page.
    EXPECT_EQ(driver->Find("Canvas/GDPR"), nullptr);
    EXPECT_EQ(SoundsNamed("blup"), 1);
}

TEST_F(PrivacyTest, TheDialogOffersThePolicyToo) {
    BootWithConsent();
    auto* links = new engine::RecordingLinkOpener();
    engine::LinkOpener::SetCurrent(std::unique_ptr<engine::LinkOpener>(links));
    Tap("Canvas/GDPR_dialog/Card/Page1/Policy");
    EXPECT_EQ(links->opened, std::vector<std::string>{data->adsSettings.policyLink});
    // The boot wrote 0, and opening the link must leave it at that.
    EXPECT_EQ(Prefs::GetInt("confirmed", 0), 0) << "reading the policy confirms nothing";
}

TEST_F(PrivacyTest, TheCloudPopupListsTheCopyAndTakesItOnYes) {
    Boot();
    Progress("colors", 2);
    // The copy is passed in directly, as JSON. It differs from the local save in each way that
    // matters: other coins, a category with no local progress, and colors at task 1 where the
    // local save has 2.
    data->CheckIsPopupNeeded(Cloud(1234, {{"shapes", 4}, {"colors", 1}}));
    driver->Frames(2);
    ASSERT_NE(driver->Find("Canvas/SavePopup"), nullptr);
    EXPECT_EQ(Text("Canvas/SavePopup/Card/Coins/Text"), "1234");
    EXPECT_EQ(Text("Canvas/SavePopup/Card/Info/Text"), "shapes 4\ncolors 1\n");
    Tap("Canvas/SavePopup/Card/Row/Yes");
    driver->Frames(3);
    EXPECT_EQ(data->GetCoinsCount(), 1234);
    EXPECT_EQ(data->saveInstance()->GetDirectoryState("shapes")->currentLevel, 4);
    // Taking the copy is a replacement, not a merge that keeps the higher task: colors goes from 2
    // back to 1.
    EXPECT_EQ(data->saveInstance()->GetDirectoryState("colors")->currentLevel, 1) << "the cloud record replaces the local";
    EXPECT_EQ(driver->Find("Canvas/SavePopup"), nullptr) << "the menu opened again";
}

TEST_F(PrivacyTest, NoKeepsTheLocalProgress) {
    Boot();
    Progress("colors", 2);
    const int coins = data->GetCoinsCount();
    // The copy is ahead of the local save, at task 5 against 2, so a record taken over by mistake
    // would show.
    data->CheckIsPopupNeeded(Cloud(9, {{"colors", 5}}));
    driver->Frames(2);
    Tap("Canvas/SavePopup/Card/Row/No");
    EXPECT_EQ(driver->Find("Canvas/SavePopup"), nullptr);
    EXPECT_EQ(data->GetCoinsCount(), coins);
    EXPECT_EQ(data->saveInstance()->GetDirectoryState("colors")->currentLevel, 2);
}

TEST_F(PrivacyTest, AHugeCloudListIsSummedUp) {
    Boot();
    std::vector<std::pair<std::string, int>> many;
    for (int i = 0; i < 100; ++i) many.emplace_back("c" + std::to_string(i), 2);
    data->CheckIsPopupNeeded(Cloud(1, many));
    driver->Frames(2);
    const std::string info = Text("Canvas/SavePopup/Card/Info/Text");
    // 25 lines for 100 records: 24 records with a line of their own and a last line for the other
    // 76, since 24 + 76 = 100.
    EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 25);
    EXPECT_NE(info.find("+76\n"), std::string::npos);
}

TEST_F(PrivacyTest, TheMenuDebugButtonWipesTheSaveAndEveryPreference) {
    Boot();
    // Set before the reload, so that the new menu scene is built with the debug button.
    data->debugButton = true;
    // A player who has answered every consent question so far.
    for (const char* key : {"confirmed", "gdpr", "ZK_GDPR", "rate", "education_hints"}) Prefs::SetInt(key, 1);
    ReloadMenu();
    Progress("colors", 3);
    // Writes the save to disk, and the ASSERT below confirms the file. Without it the test could
    // not tell a wiped save from one that was not there.
    data->SaveGameState(data->saveInstance()->GetDirectoryState("colors"));
    const std::string save = engine::Paths::Join(engine::Paths::persistentDataPath(), "saves.json");
    ASSERT_TRUE(std::filesystem::exists(save));
    Tap("Canvas/DebugButton");
    driver->Frames(2);
    // The promotion framework writes its defaults (0) again as the menu starts.
    for (const char* key : {"confirmed", "gdpr", "ZK_GDPR", "rate", "education_hints"})
        EXPECT_EQ(Prefs::GetInt(key, 0), 0) << key;
    // Stricter than the loop above, which accepts a stored 0 as well as a missing key: this key
    // must be gone.
    EXPECT_FALSE(Prefs::HasKey("education_hints"));
    // What is on disk now is a new save.
    content::SaveManager fromDisk(save, data->startCoins);
    // Read by a second SaveManager from the same file, so it checks the disk and not what the
    // running game holds in memory.
    EXPECT_TRUE(fromDisk.saveData.levelsInfo.empty()) << fromDisk.saveData.ToJson();
    // A category without a record is reported at task 1, so this is the state of a new player, not
    // a leftover of the 3 set above.
    EXPECT_EQ(data->saveInstance()->GetDirectoryState("colors")->currentLevel, 1);
    EXPECT_EQ(data->GetCoinsCount(), data->startCoins);
    EXPECT_NE(driver->Find("Canvas/Buttons"), nullptr) << "the menu opened again";
}

}  // namespace
