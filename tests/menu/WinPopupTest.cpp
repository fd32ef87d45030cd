/*
 * Checks what a player sees, hears and is paid once a task has ended, on both the full and the
 * simple win popup. A test first sets switches in the game data, then puts the result into
 * LevelManager's static fields, instantiates a popup template under the menu's canvas and runs
 * frames so that it can react. The outcome is read back from scene texts, sprites, played sounds
 * and the coin count. Recording versions of the ad, social and analytics services stand in for the
 * real ones, so their calls can be counted and their callbacks fired by hand.
 */
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "ads/AdManager.h"
#include "ads/AdMob.h"
#include "engine/platform/AdNetwork.h"
#include "content/GameType.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/SocialSdk.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"
#include "ui/MultiplyCoinsButton.h"
#include "ui/RewardText.h"
#include "ui/SimpleWinPopup.h"
#include "ui/WinPopup.h"

using engine::GameObject;
using level::LevelManager;

namespace {

// One reward and the exact label expected for it.
struct RewardCase {
    int reward;
    const char* text;
};

class RewardTextTest : public ::testing::TestWithParam<RewardCase> {};

// Zero is the edge of the rule: it gets no plus. A loss shows only the minus sign that belongs to
// the number, so -100 reads "-100".
TEST_P(RewardTextTest, GainsGetAPlusAndTheRestStandAsTheyAre) {
    EXPECT_EQ(ui::RewardText(GetParam().reward), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Rewards, RewardTextTest,
                         ::testing::Values(RewardCase{30, "+30"}, RewardCase{1, "+1"}, RewardCase{0, "0"},
                                           RewardCase{-100, "-100"}));

// A win popup made in the menu scene for a task that just ended with reward.
class WinPopupTest : public MenuTest {
protected:
    // Each recorder's raw pointer is taken before the unique_ptr is moved away, since afterwards
    // the local owner is empty. The ad network is set before Boot, while the social and analytics
    // recorders replace the current ones after it, so they hold only what happens from then on.
    void SetUp() override {
        auto recorder = std::make_unique<engine::RecordingAdNetwork>();
        videos = recorder.get();
        adNetwork = std::move(recorder);
        Boot();
        auto socialSdk = std::make_unique<engine::RecordingSocialSdk>();
        social = socialSdk.get();
        engine::SocialSdk::SetCurrent(std::move(socialSdk));
        auto analyticsSdk = std::make_unique<engine::RecordingAnalyticsSdk>();
        analytics = analyticsSdk.get();
        engine::AnalyticsSdk::SetCurrent(std::move(analyticsSdk));
    }

    // The result has to be in LevelManager's statics before the popup is instantiated, because the
    // popup gets no arguments of its own. The single frame lets it fill in its texts, so callers
    // can check them at once. The answer is stored letter by letter and shows as "RED".
    GameObject* Show(const char* name, int reward, content::GameType type = content::GameType::Default) {
        LevelManager::completeLvlCoins = reward;
        LevelManager::rightAnswer = {"r", "e", "d"};
        LevelManager::type = type;
        LevelManager::isPaused = true;
        GameObject* popup = engine::Object::Instantiate(engine::Templates::Load(name), driver->Find("/Canvas"));
        driver->Frames(1);
        return popup;
    }

    // Counts direct children whose name starts with the given one, so a suffix after it does not
    // matter. The comparison adds 1 or 0.
    int Instances(GameObject* under, const std::string& name) {
        int n = 0;
        for (GameObject* child : under->children()) n += child->name.rfind(name, 0) == 0;
        return n;
    }

    // Sums the children now hanging under the launch points. A firework that has been removed no
    // longer counts, so this is the number present, not a running total.
    int FireworksLaunched(GameObject* popup) {
        int n = 0;
        for (GameObject* point : popup->Find("Fireworks")->children()) n += point->childCount();
        return n;
    }

    // Borrowed pointers: SetUp hands the ownership on, so they must not be deleted here, and they
    // hold good only while those recorders stay in place.
    engine::RecordingSocialSdk* social = nullptr;
    engine::RecordingAnalyticsSdk* analytics = nullptr;
    engine::RecordingAdNetwork* videos = nullptr;
};

TEST_F(WinPopupTest, ASolvedTaskCheersWithFireworksAndOffersTheMultiplierLater) {
    GameObject* popup = Show("WinPopup", 30);
    EXPECT_EQ(Text("Canvas/WinPopup/Answer"), "RED");
    EXPECT_EQ(Text("Canvas/WinPopup/Middle/Reward/Text"), "+30");
    EXPECT_EQ(SoundsNamed("finish"), 1);
    EXPECT_NE(popup->Find("WinMan")->GetComponent<engine::Image>()->sprite,
              engine::Resources::LoadSprite("Characters/loseman"));
    // The popup itself starts the social service, as the recorder was installed after the boot and
    // begins with no calls.
    EXPECT_EQ(social->initCalls, 1);
    EXPECT_EQ(social->activations, 1) << "activation follows the successful start";
    EXPECT_TRUE(analytics->collectionEnabled);

    GameObject* buttons = popup->Find("Buttons");
    driver->Seconds(1.2f);
    EXPECT_GT(FireworksLaunched(popup), 0);
    EXPECT_GE(SoundsNamed("firework"), 1);
    EXPECT_EQ(Instances(buttons, "MultiplyCoins"), 0) << "not before 1.7 seconds";
    // 1.2 + 0.6 = 1.8 seconds, just past the 1.7 at which the button is due.
    driver->Seconds(0.6f);
    ASSERT_EQ(Instances(buttons, "MultiplyCoins"), 1);
    EXPECT_EQ(Text("Canvas/WinPopup/Buttons/MultiplyCoins"), "X2");
    // Fireworks last two seconds each.
    driver->Seconds(2.5f);
    // About 4.3 seconds have passed, so the first fireworks must have been removed; without that
    // the count would go on growing.
    EXPECT_LE(FireworksLaunched(popup), 4);
}

TEST_F(WinPopupTest, ALostTaskMournsUnderRainWithoutTheMultiplier) {
    // A choice task with a reward of 0 counts as lost, which brings the sad character and the
    // other sound.
    GameObject* popup = Show("WinPopup", 0, content::GameType::ChoseAnAnswer);
    EXPECT_EQ(Text("Canvas/WinPopup/Middle/Reward/Text"), "0");
    EXPECT_EQ(popup->Find("WinMan")->GetComponent<engine::Image>()->sprite,
              engine::Resources::LoadSprite("Characters/loseman"));
    EXPECT_EQ(SoundsNamed("loose"), 1);
    EXPECT_EQ(SoundsNamed("finish"), 0);
    driver->Seconds(2.2f);
    // The drop hangs directly under the popup, not under the launch points that FireworksLaunched
    // looks at.
    EXPECT_EQ(Instances(popup, "RainDrop"), 1);
    EXPECT_EQ(SoundsNamed("rain"), 1);
    EXPECT_EQ(FireworksLaunched(popup), 0);
    EXPECT_EQ(Instances(popup->Find("Buttons"), "MultiplyCoins"), 0);
}

TEST_F(WinPopupTest, WithFireworksOffThereIsNeitherFireworkNorRain) {
    data->disableFireworks = true;
    GameObject* popup = Show("WinPopup", 30);
    // Long enough to prove the absence: with fireworks on, the first is already up after 1.2
    // seconds.
    driver->Seconds(2.0f);
    EXPECT_EQ(FireworksLaunched(popup), 0);
    EXPECT_EQ(Instances(popup, "RainDrop"), 0);
    EXPECT_EQ(SoundsNamed("firework"), 0);
}

TEST_F(WinPopupTest, CharactersOffHideTheCharacter) {
    data->disableCharacters = true;
    GameObject* popup = Show("WinPopup", 30);
    // The character is switched off but stays in the popup, so Find still returns it.
    EXPECT_FALSE(popup->Find("WinMan")->activeSelf());
    EXPECT_FALSE(driver->Logs().Contains("Character not founded"));
}

TEST_F(WinPopupTest, ContinueReportsTheWinAndLeavesTheLevel) {
    // Continue decides where to go from the saved task, so this must be set before the tap.
    LevelManager::infoTosave = std::make_shared<content::LevelInfo>("colors", 2);
    Show("WinPopup", 30);
    ASSERT_TRUE(driver->Tap("Canvas/WinPopup/Buttons/Continue"));
    driver->Frames(2);
    // A fatal check, because the lines below index the first event.
    ASSERT_EQ(social->events.size(), 1u);
    EXPECT_EQ(social->events[0].name, "fb_mobile_level_achieved");
    EXPECT_FALSE(social->events[0].value.has_value());
    EXPECT_EQ(social->events[0].parameters,
              (engine::SocialSdk::Parameters{
                  {"fb_content_id", "win_pixel"}, {"fb_description", "+1 More Win!"}, {"fb_success", "1"}}));
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, engine::AnalyticsSdk::EventLevelEnd);
    EXPECT_TRUE(analytics->events[0].parameters.empty());
    EXPECT_EQ(driver->SceneIndex(), 1) << "task 2 of 2 comes next";
}

TEST_F(WinPopupTest, SocialStartFailureIsLoggedAndItsScreensPauseTheGame) {
    // Must be set before Show, as the popup starts the service when it appears.
    social->initFails = true;
    Show("WinPopup", 30);
    EXPECT_TRUE(driver->Logs().Contains("Failed to initialise the social SDK"));
    EXPECT_EQ(social->activations, 0);
    // The handler is registered even though the start failed. Calling an empty one would throw,
    // hence the fatal check first.
    ASSERT_TRUE(social->visibility);
    // False means that the game is hidden behind the service's screen, so time stops; true lets it
    // run again at normal speed.
    social->visibility(false);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    social->visibility(true);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(WinPopupTest, AnInitialisedSocialServiceIsOnlyToldOfTheActivation) {
    social->initialized = true;
    Show("WinPopup", 30);
    EXPECT_EQ(social->initCalls, 0);
    EXPECT_EQ(social->activations, 1);
}

// The first two fields are the network switches in the ad settings; videoAsked is whether a tap
// should start a rewarded video.
struct NetworkCase {
    bool quorin, admob;
    bool videoAsked;
};

// WinPopupTest already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MultiplyTest : public WinPopupTest, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(MultiplyTest, TheButtonMarksTheNextVideoAndAsksOnlyTheFirstNetworkAlone) {
    data->adsSettings.quorinAds = GetParam().quorin;
    data->adsSettings.adMob = GetParam().admob;
    data->coinsMultiplayer = 3;
    // The button is made directly on the canvas, without a popup around it.
    GameObject* button = engine::Object::Instantiate(engine::Templates::Load("MultiplyCoins"), driver->Find("/Canvas"));
    driver->Frames(1);
    auto* multiply = button->GetComponent<ui::MultiplyCoinsButton>();
    EXPECT_EQ(multiply->multiplayer->text, "X3");
    EXPECT_EQ(multiply->usingMixed, GetParam().quorin && GetParam().admob);
    // The flag is static and outlives a test, so it is cleared to prove that this tap sets it.
    ads::AdManager::doubleCoins = false;
    TapObject(button);
    EXPECT_TRUE(ads::AdManager::doubleCoins);
    EXPECT_EQ(videos->Count("show", engine::AdKind::Rewarded), GetParam().videoAsked ? 1 : 0);
    EXPECT_EQ(button->activeSelf(), !GetParam().videoAsked) << "the button goes as its video starts";
}

// Only AdMob on its own gets a video request. With both networks on the button is in mixed mode:
// the tap still sets doubleCoins, but no video is shown and the button stays.
INSTANTIATE_TEST_SUITE_P(Networks, MultiplyTest,
                         ::testing::Values(NetworkCase{false, true, true}, NetworkCase{true, false, false},
                                           NetworkCase{true, true, false}, NetworkCase{false, false, false}));

TEST_F(WinPopupTest, TheMultiplyingVideoPaysTheBonusAndTheRewardReadsTheTotal) {
    data->coinsMultiplayer = 2;
    Show("SimpleWinPopup", 30);
    // Read after the popup is up, so the difference below is the video's bonus alone.
    const int start = data->GetCoinsCount();
    const char* button = "Canvas/SimpleWinPopup/Card/Body/Buttons/DoubleCoins";
    ASSERT_TRUE(driver->Tap(button));
    EXPECT_FALSE(driver->IsActive(button));
    // The video reports the reward first and its closing second, and the coins are checked after
    // both.
    videos->Pay(engine::AdKind::Rewarded, 0);
    videos->Close(engine::AdKind::Rewarded);
    // With a multiplier of 2 the total is 30 * 2 = 60. The video pays the missing 30, while the
    // label shows the whole 60.
    EXPECT_EQ(data->GetCoinsCount(), start + 30);
    EXPECT_EQ(Text("Canvas/SimpleWinPopup/Card/Middle/Reward/Text"), "+60");
    EXPECT_TRUE(ads::AdManager::doubleCoins) << "the interstitial after this level is held back";
}

TEST_F(WinPopupTest, AMultiplyWithNoVideoToShowHoldsNothingBack) {
    // Has to come before the loaded video is used up, or a new one would be ready at once.
    videos->fillAtOnce = false;
    ads::AdMob::rewardBasedVideo->Show();  // the video loaded at the start is used up
    Show("SimpleWinPopup", 30);
    const char* button = "Canvas/SimpleWinPopup/Card/Body/Buttons/DoubleCoins";
    // Counted just before the tap, so the one extra load below is the tap's own request.
    const int loads = videos->Count("load", engine::AdKind::Rewarded);
    ASSERT_TRUE(driver->Tap(button));
    EXPECT_TRUE(driver->IsActive(button)) << "the offer stays for when the video has come";
    EXPECT_EQ(videos->Count("load", engine::AdKind::Rewarded), loads + 1);
    EXPECT_FALSE(ads::AdManager::doubleCoins);
    EXPECT_EQ(Text("Canvas/SimpleWinPopup/Card/Middle/Reward/Text"), "+30");
}

TEST_F(WinPopupTest, SimplePopupShowsTheOptionalButtonsItsSettingsAskFor) {
    data->imageDescriptionButton = true;
    // The description is static as well, so the next test sets it anew instead of relying on the
    // order of the tests.
    LevelManager::imageDescription = "A warm colour.";
    GameObject* popup = Show("SimpleWinPopup", 20);
    EXPECT_EQ(Text("Canvas/SimpleWinPopup/Card/Answer"), "RED");
    EXPECT_EQ(Text("Canvas/SimpleWinPopup/Card/Middle/Reward/Text"), "+20");
    EXPECT_EQ(SoundsNamed("trill"), 1);
    EXPECT_TRUE(popup->Find("Card/Body/Buttons/Description")->activeSelf());
    EXPECT_TRUE(popup->Find("Card/Body/Buttons/DoubleCoins")->activeSelf());
}

TEST_F(WinPopupTest, SimplePopupOfALostChoiceStaysQuietAndOffersNoMultiplier) {
    LevelManager::imageDescription = "";
    // A negative reward on a choice task is the loss with a deduction; the label shows it
    // unchanged.
    GameObject* popup = Show("SimpleWinPopup", -50, content::GameType::ChoseAnAnswer);
    EXPECT_EQ(Text("Canvas/SimpleWinPopup/Card/Middle/Reward/Text"), "-50");
    EXPECT_EQ(SoundsNamed("trill"), 0);
    EXPECT_FALSE(popup->Find("Card/Body/Buttons/Description")->activeSelf());
    EXPECT_FALSE(popup->Find("Card/Body/Buttons/DoubleCoins")->activeSelf());
    EXPECT_TRUE(analytics->events.empty());
}

}  // namespace
