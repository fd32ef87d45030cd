/*
 * Drives the booted game through its promotion panel, consent card, leave reminder, progress reset
 * and social row, and judges it by the object tree, Prefs, logs and recorders. Boot applies the
 * settings edit before the game starts and runs the prepare callback after the start but before
 * the first frame, so pack settings go in its fourth argument and planted Prefs in its third.
 * Taps, queued input and scene loads need frames run after them before their effect is checked.
 * The links and notifications recorders exist only once Boot has installed them.
 */
#include <filesystem>
#include <fstream>

#include "PromoFixture.h"
#include "content/SceneNames.h"
#include "engine/core/InputEvent.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "promo/Dev_PromotionManager.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// A settings edit for Boot. The three lists are parallel: index 1 is Stacks, its store link and
// its picture entry, so they must keep the same length. The empty picture entries give promotions
// that open without an icon.
void Promotions(engine::Json& s) {
    s["listOfGameNames"] = {"Words", "Stacks", "General Quiz", "Merch"};
    s["listOfGameLinks"] = {"https://store.example/words", "https://store.example/stacks",
                            "https://store.example/general", "https://store.example/merch"};
    s["listOfGameSprites"] = {"", "", "", ""};
}

// Only queues the loss of focus, which stands for leaving the app; the caller must run a frame
// before checking what it caused.
void Leave() {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::FocusLost;
    engine::Application::QueueInput(e);
}

void Return() {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::FocusGained;
    engine::Application::QueueInput(e);
}

TEST_F(PromoTest, TheFifthMenuStartOpensTheFirstPromotionAndItsButtonOpensTheStoreASecondLater) {
    // The counter is planted at 4 before the first frame, so this menu start raises it to 5, the
    // first count that opens a promotion.
    Boot("", false, [] { Prefs::SetInt("ZK_PromotionPopup", 4); }, Promotions);
    driver->Frames(2);
    ASSERT_TRUE(driver->IsActive("Canvas/PromotionPanel"));
    EXPECT_EQ(driver->TextAt("Canvas/PromotionPanel/Card/Name").value_or(""), "Words");
    EXPECT_TRUE(driver->Logs().Contains("Counter = 5"));
    ASSERT_TRUE(driver->Tap("Canvas/PromotionPanel/Card/Download"));
    driver->Frames(2);
    // The tap closes the panel at once while the link is still held back, so both are checked
    // before a second has passed.
    EXPECT_FALSE(driver->IsActive("Canvas/PromotionPanel"));
    EXPECT_TRUE(links->opened.empty());
    driver->Seconds(1.1f);
    EXPECT_EQ(links->opened, std::vector<std::string>{"https://store.example/words"});
    EXPECT_EQ(Prefs::GetInt("ZK_PromotionReward"), 1);
}

TEST_F(PromoTest, PromotionsOpenOnTheFifthNinthThirteenthAndSeventeenthCheckOnly) {
    Boot("", false, {}, Promotions);
    driver->Frames(2);
    auto* promotions = engine::Component::FindObjectOfType<promo::Dev_PromotionManager>(true);
    ASSERT_NE(promotions, nullptr);
    std::vector<std::string> opened;
    // The menu start in Boot was check 1, so the loop begins at 2 and its 24 calls leave the
    // counter at 25. Closing the panel first means an open one can only come from the current
    // check. Promotion k opens at 5 + 4k; 21 and 25 would continue that step, but only four
    // promotions are set.
    for (int check = 2; check <= 25; ++check) {
        promotions->ClosePromotionPanel();
        promotions->CheckPromotions();
        if (promotions->promotionPanel->activeSelf()) opened.push_back(std::to_string(check) + " " + promotions->appName);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"5 Words", "9 Stacks", "13 General Quiz", "17 Merch"}));
    EXPECT_EQ(Prefs::GetInt("ZK_PromotionPopup"), 25);
}

TEST_F(PromoTest, ABuildWithoutPromotionsShowsNone) {
    // The counter stands where a promotion is due, so the closed panel comes from the missing
    // lists and not from the count. The log names promotion 0 because indexes start at zero.
    Boot("", false, [] { Prefs::SetInt("ZK_PromotionPopup", 4); });
    driver->Frames(2);
    EXPECT_FALSE(driver->IsActive("Canvas/PromotionPanel"));
    EXPECT_TRUE(driver->Logs().Contains("Promotion 0 is not set in this build"));
}

TEST_F(PromoTest, AcceptingTheConsentAndLeavingOnceAllowsThePanelToOpenByItself) {
    // Nothing is served at this address and the game is offline: a configured list address is
    // enough for the consent card to appear.
    Boot("/list.txt", false);
    driver->Frames(2);
    ASSERT_TRUE(driver->IsActive("Canvas/Buttons/DevGdprPanel"));
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/DevGdprPanel/Card/Accept"));
    driver->Frames(2);
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/DevGdprPanel"));
    EXPECT_EQ(Prefs::GetInt("ZK_GDPR"), 1);
    // Accepting stores the consent alone; the permission to open turns to 1 only when focus is
    // lost, hence one check on each side of Leave.
    EXPECT_EQ(Prefs::GetInt("ZK_Download"), 0);
    Leave();
    driver->Frames(1);
    EXPECT_EQ(Prefs::GetInt("ZK_Download"), 1);
}

// On a first start the game's own consent dialog comes first; the framework's
// card appears once that is answered, not stacked with it.
TEST_F(PromoTest, TheConsentCardWaitsForTheGamesConsentDialog) {
    // Must be set before Boot, which reads it to start with no language chosen.
    firstStart = true;
    Boot("/list.txt", false, {}, [](engine::Json& s) {
        s["AdsIapSettings"]["GDPRconsent"] = true;
        s["AdsIapSettings"]["consentOnStart"] = true;
    });
    driver->Frames(3);
    ASSERT_TRUE(driver->IsActive("Canvas/GDPR_dialog"));
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/DevGdprPanel"));
    // The dialog has two pages with the button at the same path: the first tap turns the page and
    // the second one ends the dialog.
    ASSERT_TRUE(driver->Tap("Canvas/GDPR_dialog/Card/Confirm"));
    driver->Frames(2);
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/DevGdprPanel")) << "the dialog's second page is still open";
    ASSERT_TRUE(driver->Tap("Canvas/GDPR_dialog/Card/Confirm"));
    driver->Seconds(0.5f);
    EXPECT_EQ(driver->Find("Canvas/GDPR_dialog"), nullptr);
    EXPECT_TRUE(driver->IsActive("Canvas/Buttons/DevGdprPanel"));
    // Shown once: leaving the menu and coming back does not ask again this run.
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/DevGdprPanel/Card/Decline"));
    // Loading the scene builds the menu anew, so this checks a rule that must outlast the menu's
    // objects.
    engine::SceneManager::LoadScene(scenes::menu);
    driver->Frames(3);
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/DevGdprPanel"));
}

TEST_F(PromoTest, DecliningHidesTheConsentForTheRunAndNeverAllowsOpening) {
    Boot("/list.txt", false);
    driver->Frames(2);
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/DevGdprPanel/Card/Decline"));
    driver->Frames(2);
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/DevGdprPanel"));
    // Leaving is what grants the permission after an acceptance, so the same step is repeated here
    // to show that it grants nothing after a refusal.
    Leave();
    driver->Frames(1);
    Return();
    driver->Frames(1);
    EXPECT_EQ(Prefs::GetInt("ZK_GDPR"), 0);
    EXPECT_EQ(Prefs::GetInt("ZK_Download"), 0);
    // ZK_GDPR is still 0, so no stored answer keeps the card away after the reload, only the rule
    // of one showing per run.
    engine::SceneManager::LoadScene(scenes::menu);
    driver->Frames(3);
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/DevGdprPanel")) << "shown once per run";
}

TEST_F(PromoTest, ABuildWithoutAPromotionListAsksNoConsent) {
    Boot("", false);
    driver->Frames(2);
    // The card must not exist at all, which is stricter than being inactive. The Play check below
    // shows that the menu was really built and the lookup did not fail for want of it.
    EXPECT_EQ(driver->Find("Canvas/Buttons/DevGdprPanel"), nullptr);
    EXPECT_TRUE(driver->IsActive("Canvas/Buttons/Play"));
}

TEST_F(PromoTest, LeavingSchedulesTheReminderAndReturningRemovesIt) {
    Boot("", false, {}, [](engine::Json& s) {
        s["notificationDelay_Hours"] = 24;
        s["titleText"] = "Picture Quiz";
        s["notificationText"] = "New pictures are waiting";
    });
    driver->Frames(2);
    // Read before leaving to give the lower bound. The fire time is in seconds, so 24 hours is
    // 86400, and it must fall between this moment and the later reading, each plus 86400; a clock
    // tick in between does no harm.
    const int64_t before = engine::LocalNotifications::Now();
    Leave();
    driver->Frames(1);
    ASSERT_EQ(notifications->pending.size(), 1u);
    // Refers into the pending list, so it may be used only until Return empties that list.
    const engine::LocalNotification& n = notifications->pending[0];
    EXPECT_EQ(n.channelId, "channel_id");
    EXPECT_EQ(n.title, "Picture Quiz");
    EXPECT_EQ(n.text, "New pictures are waiting");
    EXPECT_EQ(n.smallIcon, "icon_0");
    EXPECT_GE(n.fireTime, before + 24 * 3600);
    EXPECT_LE(n.fireTime, engine::LocalNotifications::Now() + 24 * 3600);
    ASSERT_FALSE(notifications->channels.empty());
    EXPECT_EQ(notifications->channels[0].id, "channel_id");
    EXPECT_EQ(notifications->channels[0].name, "Default Channel");
    EXPECT_EQ(notifications->channels[0].description, "Generic notifications");
    EXPECT_EQ(notifications->channels[0].importance, 4);
    Return();
    driver->Frames(1);
    EXPECT_TRUE(notifications->pending.empty());
    EXPECT_TRUE(driver->Logs().Contains("NOTIFICATION REMOVED"));
}

TEST_F(PromoTest, ResettingProgressKeepsTheFrameworkAndItsCache) {
    Boot("", false, [&] {
        // Cache builds its paths from the driver's data folder, which works here because prepare
        // runs once the driver exists. It leaves pictures 0 and 1 and a stored count of 2, the
        // values checked after the reset.
        Cache(2);
        for (const char* key : {"rate", "promo_words", "promo_stacks", "promo_generalquiz", "promo_merch",
                                "promo_instagram"})
            Prefs::SetInt(key, 1);
        Prefs::SetInt("ZK_GDPR", 1);
    });
    driver->Frames(3);
    // A marker that is no valid save. The later check passes whether the reset rewrites or deletes
    // the file, since ReadFile gives an empty string for a missing one.
    std::ofstream(driver->DataDir() + "/saves.json") << "progress";
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/socialpanel/Reset"));
    driver->Frames(2);
    ASSERT_TRUE(driver->IsActive("Canvas/ResetDataPanel"));
    ASSERT_TRUE(driver->Tap("Canvas/ResetDataPanel/Card/Yes"));
    driver->Frames(3);
    for (const char* key :
         {"rate", "promo_words", "promo_stacks", "promo_generalquiz", "promo_merch", "promo_instagram"})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_EQ(Prefs::GetInt("ZK_GDPR"), 1);
    EXPECT_EQ(Prefs::GetInt("ZK_OfflineImages"), 2);
    EXPECT_EQ(ReadFile(CacheFile(1)), Picture(1));
    EXPECT_NE(ReadFile(driver->DataDir() + "/saves.json"), "progress");
    EXPECT_EQ(driver->SceneIndex(), scenes::menu);
    EXPECT_FALSE(driver->IsActive("Canvas/ResetDataPanel"));
}

TEST_F(PromoTest, TheFrameworkKeysGetTheirDefaultsInTableOrder) {
    Boot("/list.txt", false);
    driver->Frames(2);
    // The test reads the file itself, so values held in memory must be written out first.
    engine::Prefs::Flush();
    std::ifstream in(driver->DataDir() + "/prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    engine::Json prefs = *engine::ParseJson(text.str());
    std::vector<std::string> order;
    // Comparing the order works because the parsed object keeps the keys as they stand in the
    // file; sorted keys would put ZK_DirectoryExists first.
    for (const auto& [key, value] : prefs.items())
        if (key.rfind("ZK_", 0) == 0) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"ZK_PromotionReward", "ZK_DirectoryExists", "ZK_Download",
                                               "ZK_MoreGamesPopup", "ZK_PromotionPopup", "ZK_GDPR",
                                               "ZK_OfflineImages", "ZK_Path"}));
    // The fallback "x" tells a stored empty string from a missing key.
    EXPECT_EQ(Prefs::GetString("ZK_Path", "x"), "");
}

TEST_F(PromoTest, TheSocialRowOpensItsLinksAndHidesWithTheMainButtons) {
    Boot("/list.txt", false);
    driver->Frames(2);
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/DevGdprPanel/Card/Decline"));
    driver->Frames(1);
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/socialpanel/Facebook"));
    driver->Frames(1);
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/socialpanel/Instagram"));
    driver->Frames(1);
    EXPECT_EQ(links->opened,
              (std::vector<std::string>{"https://facebook.example/quiz", "https://instagram.example/quiz"}));
    // No pictures were cached before this boot, so the button for the games panel stays hidden.
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/socialpanel/GamesHolder/Games")) << "nothing to show yet";
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/Play"));
    driver->Frames(2);
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/socialpanel"));
}

TEST_F(PromoTest, ABuildWithoutSocialLinksHasNoSocialButtons) {
    // This edit runs after Boot has filled in its own social addresses, so the empty strings
    // replace them.
    Boot("", false, {}, [](engine::Json& s) {
        s["facebookUrl"] = "";
        s["instagramUrl"] = "";
    });
    driver->Frames(2);
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/socialpanel/Facebook"));
    EXPECT_FALSE(driver->IsActive("Canvas/Buttons/socialpanel/Instagram"));
}

TEST_F(PromoTest, APromotionButtonOpensItsStoreLinkAndRefusesAnythingButTheWeb) {
    // The order matters: Cache writes valid links for records 0 to 2, then two are overwritten.
    // Record 1 gets a file address and record 2 its own link wrapped in whitespace.
    Boot("/list.txt", false, [&] {
        Cache(3);
        Prefs::SetInt("ZK_GDPR", 1);
        Prefs::SetString("AppUrl1", "  file:///etc/passwd ");
        Prefs::SetString("AppUrl2", " " + StoreLink(2) + "\n");
    });
    driver->Seconds(1.2f);
    ASSERT_TRUE(PanelOpen());
    for (const char* path : {"Canvas/MoreGamesPanel/Card/Grid/Game0", "Canvas/MoreGamesPanel/Card/Grid/Game1",
                             "Canvas/MoreGamesPanel/Card/Grid/Game2", "Canvas/MoreGamesPanel/Card/Grid/Game3"}) {
        ASSERT_TRUE(driver->Tap(path));
        driver->Frames(1);
    }
    // Four taps open two links: the file address is refused, the tap beyond the three cached
    // records adds nothing, and record 2 arrives without its surrounding whitespace.
    EXPECT_EQ(links->opened, (std::vector<std::string>{StoreLink(0), StoreLink(2)}));
    EXPECT_TRUE(driver->Logs().Contains("Static URL - " + StoreLink(0)));
    EXPECT_TRUE(driver->Logs().Contains("Link refused"));
    // The panel closes, and the menu's own button for it is there now that it has pictures.
    ASSERT_TRUE(driver->Tap("Canvas/MoreGamesPanel/Card/Close"));
    driver->Frames(2);
    EXPECT_FALSE(PanelOpen());
    ASSERT_TRUE(driver->Tap("Canvas/Buttons/socialpanel/GamesHolder/Games"));
    driver->Frames(1);
    EXPECT_TRUE(PanelOpen());
}

}  // namespace

// A promotion's picture is read when that promotion opens, not with the menu;
// one without a picture shows none.
TEST_F(PromoTest, APromotionsPictureIsLoadedWhenItOpens) {
    // Promotions runs first because it would otherwise overwrite the picture list; only promotion
    // 0 ends up with a picture.
    Boot("", false, {}, [](engine::Json& s) {
        Promotions(s);
        s["listOfGameSprites"] = {"shapes/1", "", "", ""};
    });
    driver->Frames(2);
    auto* promotions = engine::Component::FindObjectOfType<promo::Dev_PromotionManager>(true);
    ASSERT_NE(promotions, nullptr);
    ASSERT_EQ(promotions->listOfGameSprites.size(), 4u);
    // The list has its full size after the menu loads, but the entry stays null until its
    // promotion opens.
    EXPECT_EQ(promotions->listOfGameSprites[0], nullptr);
    promotions->OpenPromotionPanel(0);
    ASSERT_NE(promotions->appIconSprite->sprite, nullptr);
    EXPECT_EQ(promotions->appIconSprite->sprite->texture->width(), 512);
    // The loaded sprite is also kept in the list, and the icon shows that same object.
    EXPECT_EQ(promotions->listOfGameSprites[0], promotions->appIconSprite->sprite);
    // Opened straight over the first one, so a null sprite proves that the earlier icon is cleared
    // and not left showing.
    promotions->OpenPromotionPanel(1);
    EXPECT_EQ(promotions->appIconSprite->sprite, nullptr);
    EXPECT_EQ(promotions->appName, "Stacks");
}
