#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "content/GameType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/AdNetwork.h"

namespace ads {

// The advertising wrapper. It sets up the ad network with the build's four
// identifiers, keeps one rewarded video, one interstitial and one banner
// loaded, asks for non-personalised ads on every request while the player
// chose them, hides the banner while the game is paused, and turns a paid
// rewarded video into coins: the video reward, or the multiplied level reward
// when the win popup asked for it. The data object carries it for the whole
// run; its state is static.
class AdMob : public engine::Component {
public:
    static inline int32_t coinsReward = 0;
    static inline std::shared_ptr<engine::Ad> rewardBasedVideo;
    static inline std::shared_ptr<engine::Ad> interstitial;
    static inline std::shared_ptr<engine::Ad> bannerView;
    static inline std::string adAppId;
    static inline std::string adUnitId;
    static inline std::string adRewardedId;
    static inline std::string adBannerId;
    // The current rewarded video has paid out (and is not credited yet).
    static inline bool isRewardedWatched = false;
    // The banner was hidden because of a pause.
    static inline bool bannerHidden = false;
    // The banner is meant to be on the screen.
    static inline bool bannerShow = false;
    // A banner has loaded at least once.
    static inline bool bannerReady = false;
    // The loaded banner's height in screen pixels.
    static inline int32_t bannerHeight = 0;
    // While false the banner stays on screen whatever else asks to hide it.
    static inline bool bannerHideAllowed = true;

    // What the wrapper reads of the level being played; the app connects it.
    struct LevelState {
        bool paused = false;
        int32_t completeLvlCoins = 0;
        content::GameType type = content::GameType::Default;
    };
    static inline std::function<LevelState()> levelState;
    // The player closed the banner: the screen takes back the room it made for it.
    static inline engine::Event<> OnBannerRemoved;
    // A multiplied level reward was paid: the win popup shows the new total.
    static inline engine::Event<int32_t> OnRewardMultiplied;

    // Sets up the network and the three ad objects, then the first requests.
    void Initialize();
    static void RequestAtStart();
    static void RequestRewardBasedVideo();
    static void RequestInterstitialVideo();
    static void RequestBanner();
    // Shows the rewarded video if one is loaded (true); else asks for one (false).
    static bool ShowAdMobRewardedVideo();
    // The same; when shown, callback runs right after the network was asked to show it.
    static bool ShowAdMobRewardedVideo(const std::function<void()>& callback);
    // Shows the interstitial if one is loaded (true); else asks for one (false).
    static bool ShowAdMobAD();
    static void ShowBanner();

    static void HandleRewardBasedVideoRewarded(double amount);
    static void HandleRewardBasedVideoClosed();
    static void HandleOnAdFailedToLoad(engine::AdKind sender, const std::string& message);
    static void HandleAdLoad(engine::AdKind sender);
    static void HandleOnAdClosed();
    static void HandleOnBannerClosed();

    // A paid-out amount as a whole number of coins: to nearest, halves to even.
    static int32_t RoundReward(double amount);
    // The bonus a multiplied video pays on top of the level reward.
    static int32_t MultipliedBonus(int32_t base, int32_t multiplier, content::GameType type);

    static void ResetStatics();

protected:
    void Start() override { Initialize(); }
    // The banner and the pause.
    void Update() override;
};

}  // namespace ads
