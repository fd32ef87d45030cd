/*
 * Keeps the AdMob ads requested and turns a watched video into coins, all in static state that the
 * callbacks share. Initialize attaches the handlers and then starts the first loads. A rewarded
 * video is settled in two steps: the rewarded handler only sets a mark and the amount, and the
 * closed handler pays, starts the button's cooldown when the video was a plain one, and loads the
 * next. Interstitials and banners are requested only while ads are allowed, and Update keeps the
 * banner in step with the pause.
 */
#include "ads/AdMob.h"

#include <cmath>
#include <limits>

#include "ads/AdManager.h"
#include "content/CommonResources.h"
#include "content/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"

namespace ads {

namespace {

using engine::AdKind;

content::DataManager* Data() { return content::DataManager::Instance(); }

bool AdsAllowed() {
    content::DataManager* data = Data();
    return data && data->IsAdsAllowed();
}

// Until the app connects levelState, a default state stands in: not paused and no coins, so a
// multiplied bonus comes to 0.
AdMob::LevelState Level() { return AdMob::levelState ? AdMob::levelState() : AdMob::LevelState{}; }

// A fresh request; the consent is read now, so a change counts from the next load.
engine::AdRequest Request() {
    engine::AdRequest request;
    if (content::DataManager* data = Data(); data && data->adsSettings.nonpersonalizedAds)
        request.AddExtra("npa", "1");
    return request;
}

}  // namespace

void AdMob::Initialize() {
    content::DataManager* data = Data();
    if (!data) return;
    const content::AdsIapSettings& settings = data->adsSettings;
    adAppId = settings.adMobAndroidAppID;
    adUnitId = settings.adMobAndroidInterstitialID;
    adRewardedId = settings.adMobAndroidRewardedID;
    adBannerId = settings.adMobAndroidBannerID;
    engine::Log::Warning("INITIALIZING\nAppID " + adAppId + "\nInterstitialID " + adUnitId + "\nRewardedID " +
                         adRewardedId + "\nBannerID " + adBannerId);
    engine::AdNetwork& network = engine::AdNetwork::Current();
    network.Initialize(adAppId);
    coinsReward = settings.coinsAdReward;

    rewardBasedVideo = network.RewardedVideo();
    // Handlers are attached before the first request below, so the result of that load is heard.
    rewardBasedVideo->OnAdRewarded += HandleRewardBasedVideoRewarded;
    rewardBasedVideo->OnAdClosed += HandleRewardBasedVideoClosed;
    rewardBasedVideo->OnAdFailedToLoad += [](std::string message) { HandleOnAdFailedToLoad(AdKind::Rewarded, message); };
    rewardBasedVideo->OnAdLoaded += [] { HandleAdLoad(AdKind::Rewarded); };

    // Without permission at this point no interstitial is created, and the request and show
    // methods read a null one as no ad.
    if (data->IsAdsAllowed()) {
        interstitial = network.CreateInterstitial(adUnitId);
        interstitial->OnAdFailedToLoad +=
            [](std::string message) { HandleOnAdFailedToLoad(AdKind::Interstitial, message); };
        interstitial->OnAdClosed += HandleOnAdClosed;
        interstitial->OnAdLoaded += [] { HandleAdLoad(AdKind::Interstitial); };
    }
    if (settings.adMobBanner && data->IsAdsAllowed()) {
        const float ratio = Common::CheckScreenRatio();
        // Cut to a whole number: a ratio of 1.5 gives 52.5, so 52.
        const int height = static_cast<int>(ratio * 35);
        bannerView = network.CreateBanner(adBannerId, height, settings.bannerOnTop);
        bannerView->OnAdFailedToLoad += [](std::string message) { HandleOnAdFailedToLoad(AdKind::Banner, message); };
        bannerView->OnAdClosed += HandleOnBannerClosed;
        bannerView->OnAdLoaded += [] { HandleAdLoad(AdKind::Banner); };
        RequestBanner();
    }
    RequestAtStart();
}

void AdMob::RequestAtStart() {
    RequestRewardBasedVideo();
    RequestInterstitialVideo();
}

void AdMob::RequestRewardBasedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->LoadAd(Request(), adRewardedId);
}

void AdMob::RequestInterstitialVideo() {
    // Permission is asked again at each request, so withdrawing it stops further loads of an
    // interstitial made earlier.
    if (AdsAllowed() && interstitial) interstitial->LoadAd(Request());
}

void AdMob::RequestBanner() {
    if (AdsAllowed() && bannerView) bannerView->LoadAd(Request());
}

bool AdMob::ShowAdMobRewardedVideo() { return ShowAdMobRewardedVideo(nullptr); }

bool AdMob::ShowAdMobRewardedVideo(const std::function<void()>& callback) {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        rewardBasedVideo->Show();
        if (callback) callback();
        return true;
    }
    RequestRewardBasedVideo();
    return false;
}

bool AdMob::ShowAdMobAD() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return true;
    }
    RequestInterstitialVideo();
    return false;
}

void AdMob::ShowBanner() {
    if (!bannerView) return;
    bannerView->Show();
    // Update restores the banner after a pause only while this is set.
    bannerShow = true;
}

int32_t AdMob::RoundReward(double amount) {
    if (!std::isfinite(amount)) return 0;
    const double below = std::floor(amount);
    const double rest = amount - below;
    double whole = below;
    // The fraction is taken above the floor, so the parity of below settles a half: 2.5 gives 2,
    // 3.5 gives 4 and -1.5 gives -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0)) whole = below + 1;
    return engine::SaturatingFromFloat(whole);
}

int32_t AdMob::MultipliedBonus(int32_t base, int32_t multiplier, content::GameType type) {
    // A choose-an-answer level multiplies half its reward, truncated.
    const int32_t multiplied = type == content::GameType::ChoseAnAnswer ? base / 2 : base;
    // The level reward is already one share, so the bonus is one share less: base 50 with
    // multiplier 3 gives 100, and a choose-an-answer base of 25 gives 12 twice, 24.
    return engine::SaturatingMul(engine::SaturatingSub(multiplier, 1), multiplied);
}

void AdMob::HandleRewardBasedVideoRewarded(double amount) {
    isRewardedWatched = true;
    // Zero, a negative or a non-finite amount leaves coinsReward as it was, so the configured
    // reward can still be paid.
    if (const int32_t paid = RoundReward(amount); paid > 0) coinsReward = paid;
}

void AdMob::HandleRewardBasedVideoClosed() {
    content::DataManager* data = Data();
    bool keepDoubleCoins = false;
    if (isRewardedWatched) {
        // Cleared before paying, so one watched video is credited once even if a later close
        // arrives without a new reward.
        isRewardedWatched = false;
        if (!AdManager::doubleCoins) {
            if (data) data->EarnCoins(coinsReward, false);
        } else if (data) {
            const LevelState level = Level();
            const int32_t bonus = MultipliedBonus(level.completeLvlCoins, data->coinsMultiplayer, level.type);
            // Credited first, so the popup's counter counts up to the balance that includes it.
            data->EarnCoins(bonus, false);
            // Listeners get the total, not the bonus: 50 for the level and 100 on top raise 150.
            OnRewardMultiplied.Raise(engine::SaturatingAdd(level.completeLvlCoins, bonus));
            // The level's reward was multiplied: the interstitial due when it ends is not shown.
            keepDoubleCoins = true;
        }
    }
    // Closed early or watched, the button's cooldown starts.
    if (!AdManager::doubleCoins)
        if (auto* button = engine::FindObjectOfType<AdManager>()) {
            button->SetLoading(false);
            button->StartTimer();
        }
    // A video that multiplied the reward keeps the mark to the level's end;
    // any other leaves the next one paying coins unless asked again.
    AdManager::doubleCoins = keepDoubleCoins;
    RequestRewardBasedVideo();
}

void AdMob::HandleOnAdClosed() { RequestInterstitialVideo(); }

void AdMob::HandleOnAdFailedToLoad(AdKind sender, const std::string& message) {
    switch (sender) {
        // No load is retried here; a later show call that finds no loaded ad asks again.
        case AdKind::Rewarded: engine::Log::Error("REWARDED AD FAILED TO LOAD \n" + message); break;
        case AdKind::Banner:
            engine::Log::Error("BANNER AD FAILED TO LOAD \n" + message);
            if (bannerView) bannerView->Hide();
            // Otherwise Update could show the failed banner again at the end of a pause.
            bannerShow = false;
            break;
        default: engine::Log::Error("INTERSTITIAL AD FAILED TO LOAD \n" + message); break;
    }
}

void AdMob::HandleAdLoad(AdKind sender) {
    if (sender != AdKind::Banner) return;
    if (!bannerView) {
        engine::Log::Warning("Wrong scene for banner");
        return;
    }
    bannerHeight = static_cast<int32_t>(bannerView->GetHeightInPixels());
    bannerReady = true;
}

void AdMob::HandleOnBannerClosed() {
    OnBannerRemoved.Raise();
    if (bannerView) bannerView->Hide();
    bannerShow = false;
    RequestBanner();
}

void AdMob::Update() {
    const bool paused = Level().paused;
    if (paused && !bannerHidden && bannerView && bannerHideAllowed) {
        bannerView->Hide();
        bannerHidden = true;
        return;
    }
    // bannerHidden is cleared only once the banner is back, so a Show held up by a missing
    // permission is tried again on later frames.
    if (!paused && bannerHidden && bannerShow && AdsAllowed() && bannerView) {
        bannerView->Show();
        bannerHidden = false;
    }
}

void AdMob::ResetStatics() {
    coinsReward = 0;
    rewardBasedVideo.reset();
    interstitial.reset();
    bannerView.reset();
    adAppId.clear();
    adUnitId.clear();
    adRewardedId.clear();
    adBannerId.clear();
    isRewardedWatched = false;
    bannerHidden = false;
    bannerShow = false;
    bannerReady = false;
    bannerHeight = 0;
    bannerHideAllowed = true;
    // The connection and the listeners go with the ads, so whoever starts afresh has to attach
    // them again.
    levelState = nullptr;
    OnBannerRemoved.Clear();
    OnRewardMultiplied.Clear();
}

}  // namespace ads
