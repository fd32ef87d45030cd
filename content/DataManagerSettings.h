#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/AdsIapSettings.h"
#include "engine/gfx/Color.h"

namespace content {

// Every setting of a build that the data object offers the rest of the game:
// letters, rewards and prices, presentation switches, mode settings, locking and
// the promotion popups. The defaults are what a build gets for a setting it does
// not name in settings.json. Sprites and textures are resource paths ("" for
// none) until the resource layer turns them into pictures.
struct DataManagerSettings {
    // Letters, answer layout and texts.
    std::vector<std::string> Languages;
    int32_t fullLettersCount = 0;
    int32_t addSecondLineAfterXLetters = 12;
    bool isThirdRowRequired = false;
    bool rightToLeftWords = false;
    bool removeCleaningButtons = false;
    std::vector<engine::Color> colors;

    // Coins and hints.
    int32_t startCoins = 0;
    int32_t defaultWinReward = 0;
    int32_t solveTaskCost = 0;
    int32_t pixelateCost = 0;
    int32_t plankCost = 0;
    int32_t erasureCost = 0;
    bool multipleCoinsAdReward = false;
    int32_t coinsMultiplayer = 2;

    // Presentation switches.
    bool disableCharacters = false;
    bool disableFireworks = false;
    bool disablePictureMoveInWithHand = false;
    bool simplifiedWinPopup = false;
    bool withoutWinPopup = false;
    bool imageDescriptionButton = false;
    bool withoutImage = false;
    std::string backgroundIfWithoutImage;
    bool onlyText = false;
    std::string backgroundIfOnlyText;
    bool enableSubcategories = false;
    bool enableEducation = false;
    bool debugButton = false;

    // Game modes.
    int32_t pixelateFirst = 15;
    int32_t pixelateSecond = 20;
    int32_t pixelateThird = 25;
    int32_t finalImage = 50;
    float animationSpeed = 4.0f;
    float penSpeed = 0.2f;
    std::string pen;
    int32_t gridSize = 5;
    float aimSpeed = 6.0f;
    bool isMovingAimType = false;
    int32_t firstBet = 50;
    int32_t secondBet = 60;
    int32_t thirdBet = 70;
    int32_t fourthBet = 80;
    bool withoutBets = false;
    bool deductCoinsWhenWrong = false;

    // Category locking.
    bool enableLevelLocking = false;
    int32_t unlockedAtStart = 2;
    int32_t unlockStep = 1;

    // Promotion popups after levels: a switch, an interval in levels and a link each.
    bool isRatePopupNeeded = false;
    int32_t afterEeachLevel = 10;
    std::string appUrl = "https://yourlink";
    bool isWordsPopupNeeded = false;
    int32_t wordsafterEeachLevel = 10;
    std::string appUrl2 = "https://yourlink";
    bool isStacksPopupNeeded = false;
    int32_t stacksafterEeachLevel = 10;
    std::string appUrl3 = "https://yourlink";
    bool isGeneralQuizPopupNeeded = false;
    int32_t generalquizafterEeachLevel = 10;
    std::string appUrl6 = "https://yourlink";
    bool isMerchPopupNeeded = false;
    int32_t merchafterEeachLevel = 10;
    std::string appUrl4 = "https://yourlink";
    bool isInstaPopupNeeded = false;
    int32_t instaafterEeachLevel = 10;
    std::string appUrl5 = "https://yourlink";

    // Cross-promotion framework of the main menu. An empty list address keeps
    // it offline; the limits bound what a promotion server can make the game hold.
    std::string moreGamesTxtFileUrl;
    int32_t promoListMaxBytes = 1 << 20;
    int32_t promoPictureMaxBytes = 4 << 20;
    int32_t promoMaxRecords = 300;
    int32_t promoRequestTimeoutSeconds = 30;
    std::string facebookUrl;
    std::string instagramUrl;
    std::string moreGamesUrl;
    // The single-app promotions shown on the schedule of menu starts: a name, a
    // store link and an icon (resource path) each, four of them.
    std::vector<std::string> listOfGameNames;
    std::vector<std::string> listOfGameLinks;
    std::vector<std::string> listOfGameSprites;
    // The reminder posted when the player leaves the game.
    int32_t notificationDelay_Hours = 24;
    std::string titleText;
    std::string notificationText;

    AdsIapSettings adsSettings;
};

}  // namespace content
