#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/AdsIapSettings.h"
#include "engine/gfx/Color.h"

// Every setting of a build that the data object offers the rest of the game, once:
// SETTING(type, name, default[, traits]). The struct below declares them in this
// order and the settings loader reads each from settings.json under its name, so
// a new setting is one line here. Traits: .resource = true for sprites and
// textures, which are resource paths ("" for none) until the resource layer
// turns them into pictures; .least and .most bound a number to what the game
// can show and count with (a value outside is used at the nearer bound).
#define PQ_DATA_MANAGER_SETTINGS(SETTING) \
    /* Letters, answer layout and texts. */ \
    SETTING(std::vector<std::string>, Languages, {}) \
    SETTING(int32_t, fullLettersCount, 0, .least = 0, .most = 48) \
    SETTING(int32_t, addSecondLineAfterXLetters, 12, .least = 1, .most = 48) \
    SETTING(bool, isThirdRowRequired, false) \
    SETTING(bool, rightToLeftWords, false) \
    SETTING(bool, removeCleaningButtons, false) \
    SETTING(std::vector<engine::Color>, colors, {}) \
    /* Coins and hints. */ \
    SETTING(int32_t, startCoins, 0, .least = 0, .most = 1000000000) \
    SETTING(int32_t, defaultWinReward, 0, .least = 0, .most = 1000000) \
    SETTING(int32_t, solveTaskCost, 0, .least = 0, .most = 1000000) \
    SETTING(int32_t, pixelateCost, 0, .least = 0, .most = 1000000) \
    SETTING(int32_t, plankCost, 0, .least = 0, .most = 1000000) \
    SETTING(int32_t, erasureCost, 0, .least = 0, .most = 1000000) \
    SETTING(bool, multipleCoinsAdReward, false) \
    SETTING(int32_t, coinsMultiplayer, 2, .least = 1, .most = 100) \
    /* Presentation switches. */ \
    SETTING(bool, disableCharacters, false) \
    SETTING(bool, disableFireworks, false) \
    SETTING(bool, disablePictureMoveInWithHand, false) \
    SETTING(bool, simplifiedWinPopup, false) \
    SETTING(bool, withoutWinPopup, false) \
    SETTING(bool, imageDescriptionButton, false) \
    SETTING(bool, withoutImage, false) \
    SETTING(std::string, backgroundIfWithoutImage, "", .resource = true) \
    SETTING(bool, onlyText, false) \
    SETTING(std::string, backgroundIfOnlyText, "", .resource = true) \
    SETTING(bool, enableSubcategories, false) \
    SETTING(bool, enableEducation, false) \
    SETTING(bool, debugButton, false) \
    /* Game modes. */ \
    SETTING(int32_t, pixelateFirst, 15, .least = 1, .most = 4096) \
    SETTING(int32_t, pixelateSecond, 20, .least = 1, .most = 4096) \
    SETTING(int32_t, pixelateThird, 25, .least = 1, .most = 4096) \
    SETTING(int32_t, finalImage, 50, .least = 1, .most = 4096) \
    SETTING(float, animationSpeed, 4.0f, .least = 0, .most = 40) \
    SETTING(float, penSpeed, 0.2f, .least = 0.01, .most = 1) \
    SETTING(std::string, pen, "", .resource = true) \
    SETTING(int32_t, gridSize, 5, .least = 1, .most = 32) \
    SETTING(float, aimSpeed, 6.0f, .least = 0.1, .most = 100) \
    SETTING(bool, isMovingAimType, false) \
    SETTING(int32_t, firstBet, 50, .least = 0, .most = 1000000) \
    SETTING(int32_t, secondBet, 60, .least = 0, .most = 1000000) \
    SETTING(int32_t, thirdBet, 70, .least = 0, .most = 1000000) \
    SETTING(int32_t, fourthBet, 80, .least = 0, .most = 1000000) \
    SETTING(bool, withoutBets, false) \
    SETTING(bool, deductCoinsWhenWrong, false) \
    /* Category locking. */ \
    SETTING(bool, enableLevelLocking, false) \
    SETTING(int32_t, unlockedAtStart, 2) \
    SETTING(int32_t, unlockStep, 1, .least = 1, .most = 1000000) \
    /* Promotion popups after levels: a switch, an interval in levels and a link each. */ \
    SETTING(bool, isRatePopupNeeded, false) \
    SETTING(int32_t, afterEeachLevel, 10) \
    SETTING(std::string, appUrl, "https://yourlink") \
    SETTING(bool, isWordsPopupNeeded, false) \
    SETTING(int32_t, wordsafterEeachLevel, 10) \
    SETTING(std::string, appUrl2, "https://yourlink") \
    SETTING(bool, isStacksPopupNeeded, false) \
    SETTING(int32_t, stacksafterEeachLevel, 10) \
    SETTING(std::string, appUrl3, "https://yourlink") \
    SETTING(bool, isGeneralQuizPopupNeeded, false) \
    SETTING(int32_t, generalquizafterEeachLevel, 10) \
    SETTING(std::string, appUrl6, "https://yourlink") \
    SETTING(bool, isMerchPopupNeeded, false) \
    SETTING(int32_t, merchafterEeachLevel, 10) \
    SETTING(std::string, appUrl4, "https://yourlink") \
    SETTING(bool, isInstaPopupNeeded, false) \
    SETTING(int32_t, instaafterEeachLevel, 10) \
    SETTING(std::string, appUrl5, "https://yourlink") \
    /* Cross-promotion framework of the main menu. An empty list address keeps */ \
    /* it offline; the limits bound what a promotion server can make the game hold. */ \
    SETTING(std::string, moreGamesTxtFileUrl, "") \
    SETTING(int32_t, promoListMaxBytes, 1 << 20) \
    SETTING(int32_t, promoPictureMaxBytes, 4 << 20) \
    SETTING(int32_t, promoMaxRecords, 300) \
    SETTING(int32_t, promoRequestTimeoutSeconds, 30) \
    /* The most bytes the promotion pictures held at once take in all, decoded. */ \
    SETTING(int32_t, promoPictureBudgetBytes, 32 << 20) \
    SETTING(std::string, facebookUrl, "") \
    SETTING(std::string, instagramUrl, "") \
    SETTING(std::string, moreGamesUrl, "https://example.com/more-games") \
    /* The single-app promotions of the menu's schedule: a name, a store link and */ \
    /* an icon (resource path) each, four of them. */ \
    SETTING(std::vector<std::string>, listOfGameNames, {}) \
    SETTING(std::vector<std::string>, listOfGameLinks, {}) \
    SETTING(std::vector<std::string>, listOfGameSprites, {}) \
    /* Reasons to come back: the daily gift with its streak (day 1 pays base, each */ \
    /* day in a row step more, up to day dailyGiftDays) and the player's own */ \
    /* record of play; and a closer look at any picture (a tap where the picture */ \
    /* is not a control, a long press where it is). */ \
    SETTING(bool, dailyGift, false) \
    SETTING(int32_t, dailyGiftBase, 20, .least = 0, .most = 1000000) \
    SETTING(int32_t, dailyGiftStep, 10, .least = 0, .most = 1000000) \
    SETTING(int32_t, dailyGiftDays, 7, .least = 1, .most = 14) \
    SETTING(bool, playerStats, false) \
    SETTING(bool, closerLook, false) \
    /* The reminder posted when the player leaves the game. */ \
    SETTING(int32_t, notificationDelay_Hours, 24) \
    SETTING(std::string, titleText, "") \
    SETTING(std::string, notificationText, "")

namespace content {

// The settings above as the game holds them; the advertising settings are a
// nested record, read from the object "AdsIapSettings" of settings.json.
struct DataManagerSettings {
    PQ_DATA_MANAGER_SETTINGS(PQ_DECLARE_SETTING)
    AdsIapSettings adsSettings;
};

}  // namespace content
