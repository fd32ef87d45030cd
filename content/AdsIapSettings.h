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
    SETTING(std::string, adMobIosBannerID, "")

// Declares one setting as a member with its default (the traits are the loader's).
#define PQ_DECLARE_SETTING(type, name, value, ...) type name = value;

namespace content {

struct AdsIapSettings {
    PQ_ADS_IAP_SETTINGS(PQ_DECLARE_SETTING)
};

}  // namespace content
