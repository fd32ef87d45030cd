/*
 * Checks the ad wrapper, AdMob, against the running game: what it asks the network for, what a
 * video pays and when the banner gives way. Each test boots the game with a recording network,
 * acts through the wrapper or by taps on the canvas, and then plays the network's answer with Pay,
 * Close or Fail. The results are read from the coins, the preferences, the logs and the network's
 * list of calls. The wrapper's state is static, so the tests read and set it directly. Call counts
 * are mostly compared with a count taken earlier in the test, or the list is cleared first,
 * because booting already makes requests.
 */
#include <gtest/gtest.h>

#include "../level/LevelFixture.h"
#include "ads/AdManager.h"
#include "ads/AdMob.h"
#include "content/GameType.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/platform/AdNetwork.h"
#include "ui/ResolutionSolver.h"

namespace {

using ads::AdMob;
using engine::AdKind;
using level::LevelManager;

// The game on the level fixture pack with a recording ad network in place of
// the desktop one: loads fill at once, and the test plays the network's part
// of a shown video (pay, close).
class AdMobTest : public LevelTest {
protected:
    // The raw pointer is taken before the move, since the fixture owns the recorder from then on.
    // The recorder must be in place before Boot, because the first loads happen while the game
    // starts.
    void BootRecorded(const Settings& tweak = {}, int width = 1080, int height = 1920) {
        auto recorder = std::make_unique<engine::RecordingAdNetwork>();
        network = recorder.get();
        adNetwork = std::move(recorder);
        Boot(tweak, width, height);
    }

    // Asks the wrapper for the video and plays it out: paid (with amount) or closed early.
    void WatchVideo(std::optional<double> amount) {
        // An ASSERT inside a helper ends only the helper, so the calling test runs on after a
        // failure here. An amount of 0.0 is a video that paid without an amount of its own, while
        // nullopt is one closed unpaid.
        ASSERT_TRUE(AdMob::ShowAdMobRewardedVideo());
        if (amount) network->Pay(AdKind::Rewarded, *amount);
        network->Close(AdKind::Rewarded);
    }

    engine::RecordingAdNetwork* network = nullptr;
};

struct ScreenCase {
    int width, height;
    int bannerHeight;
};

class BannerHeightTest : public AdMobTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(BannerHeightTest, StartsWithTheBuildsFourIdentifiersAndOneOfEachAdLoaded) {
    assets = "";  // the sample build, which names its ad units
    BootRecorded({}, GetParam().width, GetParam().height);
    EXPECT_TRUE(driver->Logs().Contains(
        "INITIALIZING\nAppID sample-app\nInterstitialID sample-interstitial\nRewardedID sample-rewarded\nBannerID "
        "sample-banner"));
    EXPECT_EQ(network->initializations, std::vector<std::string>{"sample-app"});
    std::vector<std::string> loads;
    for (const auto& call : network->calls)
        if (call.what == "load") loads.push_back(std::string(engine::AdKindName(call.kind)) + " " + call.unit);
    // The comparison covers the order as well as the set: banner, rewarded, interstitial, one load
    // each.
    EXPECT_EQ(loads, (std::vector<std::string>{"banner sample-banner", "rewarded sample-rewarded",
                                               "interstitial sample-interstitial"}));
    EXPECT_EQ(AdMob::bannerHeight, GetParam().bannerHeight);
    EXPECT_TRUE(AdMob::bannerReady);
    EXPECT_FALSE(AdMob::bannerView->onTop());
    EXPECT_EQ(AdMob::coinsReward, 100);
}

// Height alone does not settle the banner: 2048 lies between 1920 and 2160, yet its wider screen
// expects 46 where those expect 62 and 70.
INSTANTIATE_TEST_SUITE_P(Screens, BannerHeightTest,
                         ::testing::Values(ScreenCase{1080, 1920, 62}, ScreenCase{1080, 2160, 70},
                                           ScreenCase{1080, 2340, 75}, ScreenCase{1536, 2048, 46}));

TEST_F(AdMobTest, EveryRequestCarriesTheConsentOfItsMoment) {
    BootRecorded();
    for (const auto& call : network->calls) EXPECT_TRUE(call.extras.empty()) << engine::AdKindName(call.kind);

    // The stored choice of non-personalised ads counts from the start.
    engine::Prefs::SetInt("gdpr", 1);
    // The preference was written after the game had started, so the save data is set up again
    // before the requests are made.
    data->InitializeSaveData();
    network->calls.clear();
    AdMob::RequestAtStart();
    AdMob::RequestBanner();
    // RequestAtStart and RequestBanner make three loads between them, and each must carry the
    // mark.
    ASSERT_EQ(network->calls.size(), 3u);
    for (const auto& call : network->calls)
        EXPECT_EQ(call.extras, (std::map<std::string, std::string>{{"npa", "1"}})) << engine::AdKindName(call.kind);

    // Only the flag in memory changes here, with no new set-up, which shows that it is looked at
    // for each request.
    data->adsSettings.nonpersonalizedAds = false;
    network->calls.clear();
    AdMob::RequestAtStart();
    AdMob::RequestBanner();
    ASSERT_EQ(network->calls.size(), 3u);
    for (const auto& call : network->calls) EXPECT_TRUE(call.extras.empty()) << engine::AdKindName(call.kind);
}

struct AmountCase {
    double amount;
    int paid;  // by this video and every later one that pays nothing of its own
};

class RewardAmountTest : public AdMobTest, public ::testing::WithParamInterface<AmountCase> {};

// The second video reports 0 and still pays what the first one did, so a positive amount replaces
// the setting for later videos too. With 12.5 the coins go to start + 12 and then to start + 24.
TEST_P(RewardAmountTest, TheNetworksAmountOverridesTheSettingWhenItPays) {
    BootRecorded();
    const int start = data->GetCoinsCount();
    WatchVideo(GetParam().amount);
    EXPECT_EQ(data->GetCoinsCount(), start + GetParam().paid);
    WatchVideo(0.0);
    EXPECT_EQ(data->GetCoinsCount(), start + 2 * GetParam().paid);
}

INSTANTIATE_TEST_SUITE_P(Amounts, RewardAmountTest,
                         ::testing::Values(AmountCase{0, 200}, AmountCase{50, 50}, AmountCase{12.5, 12},
                                           AmountCase{13.5, 14}, AmountCase{49.6, 50}, AmountCase{-3, 200}));

TEST_F(AdMobTest, AVideoClosedBeforeItPaysStartsTheCooldownAndPaysNothing) {
    BootRecorded();
    Play("long");
    WaitForBoard();
    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/GetCoins"));
    driver->Seconds(0.3f);
    const int start = data->GetCoinsCount();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/ADcanvas/AdButton"));
    EXPECT_EQ(network->Count("show", AdKind::Rewarded), 1);
    // Closing without Pay is what makes this an unpaid video. The frame after it lets the button's
    // label change to the countdown.
    network->Close(AdKind::Rewarded);
    driver->Frames(1);
    EXPECT_EQ(data->GetCoinsCount(), start);
    EXPECT_TRUE(engine::Prefs::HasKey("endTime"));
    EXPECT_EQ(driver->TextAt("Canvas/HintPopup/ADcanvas/AdButton/Label"), "00:09");
    // One load came from the start and the second from the close.
    EXPECT_EQ(network->Count("load", AdKind::Rewarded), 2) << "the next video is asked for at the close";
}

struct MultiplyCase {
    content::GameType type;
    int base;
    int bonus;
};

class MultipliedRewardTest : public AdMobTest, public ::testing::WithParamInterface<MultiplyCase> {};

// The mark doubleCoins turns the video's pay into a bonus on the level's coins. The event reports
// the level's coins and the bonus together, for example 25 + 50 = 75, while the purse grows by the
// bonus alone.
TEST_P(MultipliedRewardTest, PaysTheBonusShowsTheTotalAndLeavesTheCooldownAlone) {
    BootRecorded([](content::DataManager& d) { d.coinsMultiplayer = 3; });
    LevelManager::completeLvlCoins = GetParam().base;
    LevelManager::type = GetParam().type;
    int shown = -1;
    AdMob::OnRewardMultiplied += [&shown](int32_t total) { shown = total; };
    const int start = data->GetCoinsCount();
    ads::AdManager::doubleCoins = true;
    WatchVideo(0.0);
    EXPECT_EQ(data->GetCoinsCount(), start + GetParam().bonus);
    EXPECT_EQ(shown, GetParam().base + GetParam().bonus);
    EXPECT_FALSE(engine::Prefs::HasKey("endTime"));
    EXPECT_TRUE(ads::AdManager::doubleCoins) << "held to the level's end, which clears it, so its interstitial stays away";
}

// With a multiplier of 3 a Default level adds twice its coins, 25 giving 50. The ChoseAnAnswer
// figures fit a whole-number half taken first: 25 / 2 = 12 and 12 * 2 = 24, while 1 / 2 = 0 leaves
// no bonus.
INSTANTIATE_TEST_SUITE_P(Levels, MultipliedRewardTest,
                         ::testing::Values(MultiplyCase{content::GameType::ChoseAnAnswer, 25, 24},
                                           MultiplyCase{content::GameType::Default, 25, 50},
                                           MultiplyCase{content::GameType::ChoseAnAnswer, 1, 0}));

TEST_F(AdMobTest, AMultiplyingVideoClosedEarlyPaysNothingAndClearsTheMark) {
    BootRecorded();
    LevelManager::completeLvlCoins = 30;
    const int start = data->GetCoinsCount();
    ads::AdManager::doubleCoins = true;
    WatchVideo(std::nullopt);
    EXPECT_EQ(data->GetCoinsCount(), start);
    // Unlike a paid video, which leaves the mark set, an unpaid one takes it back.
    EXPECT_FALSE(ads::AdManager::doubleCoins);
}

struct FailureCase {
    AdKind kind;
    const char* message;
};

class LoadFailureTest : public AdMobTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailureTest, IsLoggedWithItsKindsMessage) {
    BootRecorded();
    // The banner is wanted before the failure, so bannerShow has something to lose. Only the
    // banner's own failure may lower it and add one hide; the other two kinds must leave the
    // banner alone.
    AdMob::ShowBanner();
    const int hides = network->Count("hide", AdKind::Banner);
    network->Fail(GetParam().kind, "No fill");
    EXPECT_TRUE(driver->Logs().Contains(GetParam().message));
    const bool banner = GetParam().kind == AdKind::Banner;
    EXPECT_EQ(AdMob::bannerShow, !banner);
    EXPECT_EQ(network->Count("hide", AdKind::Banner), hides + (banner ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoadFailureTest,
                         ::testing::Values(FailureCase{AdKind::Rewarded, "REWARDED AD FAILED TO LOAD \nNo fill"},
                                           FailureCase{AdKind::Banner, "BANNER AD FAILED TO LOAD \nNo fill"},
                                           FailureCase{AdKind::Interstitial,
                                                       "INTERSTITIAL AD FAILED TO LOAD \nNo fill"}));

TEST_F(AdMobTest, APauseHidesTheBannerUnlessTheCompletionHoldsItUp) {
    BootRecorded();
    Play("long");
    WaitForBoard();
    ASSERT_TRUE(AdMob::bannerShow) << "the task screen wants the loaded banner";
    ASSERT_FALSE(AdMob::bannerHidden);
    const int hides = network->Count("hide", AdKind::Banner);
    const int shows = network->Count("show", AdKind::Banner);
    // Opening the hints pauses the level, and the banner follows on the next frame. Closing them
    // brings it back with one new show.
    OpenHints();
    driver->Frames(1);
    EXPECT_EQ(network->Count("hide", AdKind::Banner), hides + 1);
    EXPECT_TRUE(AdMob::bannerHidden);
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/Close"));
    driver->Frames(1);
    EXPECT_EQ(network->Count("show", AdKind::Banner), shows + 1);
    EXPECT_FALSE(AdMob::bannerHidden);

    // The pause is set by hand this time, with hiding forbidden. The count therefore stays at
    // hides + 1, the one hide that the hint popup caused.
    AdMob::bannerHideAllowed = false;
    LevelManager::isPaused = true;
    driver->Frames(2);
    EXPECT_EQ(network->Count("hide", AdKind::Banner), hides + 1) << "hidden while the completion holds it";
}

TEST_F(AdMobTest, TheTaskScreenMakesRoomForTheBannerAndTakesItBackWhenItIsClosed) {
    BootRecorded();
    Play("long");
    WaitForBoard();
    ui::ResolutionSolver* solver = ui::ResolutionSolver::Current();
    ASSERT_NE(solver, nullptr);
    EXPECT_TRUE(AdMob::bannerShow);
    EXPECT_EQ(solver->cells.y, 110) << "the pool's cells shrink for the loaded banner";
    const int loads = network->Count("load", AdKind::Banner);
    // The close comes from the network's side, and the layout must answer at once: no frame is run
    // before the cells are checked.
    network->Close(AdKind::Banner);
    EXPECT_EQ(solver->cells.y, 150);
    EXPECT_FALSE(AdMob::bannerShow);
    EXPECT_EQ(network->Count("load", AdKind::Banner), loads + 1) << "the next banner is asked for";
}

TEST_F(AdMobTest, WithoutTheAdsFlagOnlyRewardedVideosExist) {
    BootRecorded();
    data->saveInstance()->SetAds(false);
    network->calls.clear();
    // Booting with ads has already made the banner and the interstitial, so they are dropped
    // first. If Initialize made them again in spite of the flag, the null checks below would catch
    // it.
    AdMob::bannerView.reset();
    AdMob::interstitial.reset();
    data->gameObject()->GetComponent<AdMob>()->Initialize();
    EXPECT_EQ(AdMob::bannerView, nullptr);
    EXPECT_EQ(AdMob::interstitial, nullptr);
    EXPECT_FALSE(AdMob::ShowAdMobAD());
    AdMob::RequestBanner();
    // The single call is the rewarded load from Initialize; RequestBanner must have added nothing.
    ASSERT_EQ(network->calls.size(), 1u);
    EXPECT_EQ(network->calls[0].kind, AdKind::Rewarded);
    const int start = data->GetCoinsCount();
    WatchVideo(0.0);
    EXPECT_EQ(data->GetCoinsCount(), start + 200);
}

}  // namespace
