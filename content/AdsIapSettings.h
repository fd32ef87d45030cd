#pragma once

#include <cstdint>
#include <string>

namespace content {

// Advertising, consent and sharing settings of one build. The identifiers and
// links are the build's own values; the defaults are placeholders each build
// replaces in settings.json.
struct AdsIapSettings {
    bool quorinAds = false;
    bool adMob = true;
    bool adMobBanner = true;
    bool bannerOnTop = false;
    // Set at start from the player's consent choice, not only from the build.
    bool nonpersonalizedAds = false;
    bool googlePlaySaves = false;
    bool GDPRconsent = false;
    bool consentOnStart = true;
    bool gdprButton = true;
    std::string policyLink = "https://yourlink/terms";
    int32_t coinsAdReward = 200;
    // An interstitial every this many levels; 0 never shows one.
    int32_t showAdAfterLevel = 0;
    // Cool-down between rewarded advertisements, "hh:mm:ss".
    std::string delayBetweenAds = "00:00:10";
    bool sharing = false;
    std::string appUrl = "https://yourlink/app";
    // Written into the platform manifest at build time; the game never reads it.
    std::string uniqueString = "com.yourcompany.picturequiz";
    std::string adMobAndroidAppID;
    std::string adMobAndroidRewardedID;
    std::string adMobAndroidInterstitialID;
    std::string adMobAndroidBannerID;
    std::string adMobIosAppID;
    std::string adMobIosRewardedID;
    std::string adMobIosInterstitialID;
    std::string adMobIosBannerID;
};

}  // namespace content
