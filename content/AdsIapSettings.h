#pragma once

#include <cstdint>
#include <string>

// Advertising, consent and sharing settings of one build, once, in the form of
// PQ_DATA_MANAGER_SETTINGS (content/DataManagerSettings.h). The identifiers and
// links are the build's own values; the defaults are placeholders each build
// replaces in settings.json.
#define PQ_ADS_IAP_SETTINGS(SETTING) \
    SETTING(bool, quorinAds, false) \
    SETTING(bool, adMob, true) \
    SETTING(bool, adMobBanner, true) \
    SETTING(bool, bannerOnTop, false) \
    /* Set at start from the player's consent choice, not only from the build. */ \
    SETTING(bool, nonpersonalizedAds, false) \
    SETTING(bool, googlePlaySaves, false) \
    SETTING(bool, GDPRconsent, false) \
    SETTING(bool, consentOnStart, true) \
    SETTING(bool, gdprButton, true) \
    SETTING(std::string, policyLink, "https://yourlink/terms") \
    SETTING(int32_t, coinsAdReward, 200, .least = 0, .most = 1000000) \
    /* An interstitial every this many levels; 0 never shows one. */ \
    SETTING(int32_t, showAdAfterLevel, 0) \
    /* Cool-down between rewarded advertisements, "hh:mm:ss". */ \
    SETTING(std::string, delayBetweenAds, "00:00:10") \
    SETTING(bool, sharing, false) \
    SETTING(std::string, appUrl, "https://yourlink/app") \
    /* Written into the platform manifest at build time; the game never reads it. */ \
    SETTING(std::string, uniqueString, "com.yourcompany.picturequiz") \
    SETTING(std::string, adMobAndroidAppID, "") \
    SETTING(std::string, adMobAndroidRewardedID, "") \
    SETTING(std::string, adMobAndroidInterstitialID, "") \
    SETTING(std::string, adMobAndroidBannerID, "") \
    SETTING(std::string, adMobIosAppID, "") \
    SETTING(std::string, adMobIosRewardedID, "") \
    SETTING(std::string, adMobIosInterstitialID, "") \
    SETTING(std::string, adMobIosBannerID, "") \
    /* The desktop ad network: the share of loads that fill, the time a load */ \
    /* takes, the failure it reports, what its rewarded unit pays (0: the game's */ \
    /* coinsAdReward), the interstitial's wait for its close, the video's length. */ \
    SETTING(int32_t, adNetworkFillPercent, 100, .least = 0, .most = 100) \
    SETTING(int32_t, adNetworkLoadMilliseconds, 1000, .least = 0, .most = 60000) \
    SETTING(std::string, adNetworkFailureMessage, "No fill") \
    SETTING(float, adNetworkRewardAmount, 0.0f) \
    SETTING(int32_t, adNetworkInterstitialCloseSeconds, 3, .least = 0, .most = 60) \
    SETTING(int32_t, adNetworkVideoSeconds, 5, .least = 0, .most = 120)

// Declares one setting as a member with its default (the traits are the loader's).
#define PQ_DECLARE_SETTING(type, name, value, ...) type name = value;

namespace content {

struct AdsIapSettings {
    PQ_ADS_IAP_SETTINGS(PQ_DECLARE_SETTING)
};

}  // namespace content
