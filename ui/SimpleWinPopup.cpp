/*
 * Fills the win popup in Awake from the static results in LevelManager, so those must be set
 * before the popup is created. The two optional buttons are only ever switched on here, each when
 * its setting and the level's result allow it.
 */
#include "ui/SimpleWinPopup.h"

#include <optional>

#include "content/GameType.h"
#include "content/UpperCase.h"
#include "engine/core/GameObject.h"
#include "level/CommonLevel.h"
#include "level/LevelData.h"
#include "level/LetterCase.h"
#include "level/LevelManager.h"
#include "sound/MusicManager.h"
#include "ui/CoinFlight.h"
#include "ui/MenuData.h"
#include "ui/RewardText.h"

namespace ui {

void SimpleWinPopup::Awake() {
    using level::LevelManager;
    // The choose-an-answer mode plays its own sound.
    if (LevelManager::type != content::GameType::ChoseAnAnswer)
        sound::MusicManager::Play("trill");
    if (answer) answer->text = content::ToUpperForDevice(level::LetterCase::Join(LevelManager::rightAnswer));
    if (cost) cost->text = RewardText(LevelManager::completeLvlCoins);
    // A reward of 0 or less swaps in the losing header.
    if (header && LevelManager::completeLvlCoins <= 0) header->SetKey(content::lose_header);
    if (const std::optional<int32_t> balance = level::LevelData::Coins(); balance && cost)
        CoinFlight::Fly(gameObject(), cost->gameObject()->parent(), LevelManager::completeLvlCoins, *balance, 0.4f);
    // The handler captures nothing: infoTosave is static and is read at the click.
    if (continueButton) continueButton->onClick.AddListener([] {
        sound::MusicManager::StopAll();
        Common::OnLevelComplete(LevelManager::infoTosave);
    });
    const content::DataManagerSettings* settings = MenuData::Settings();
    if (!settings) return;
    if (description && settings->imageDescriptionButton && !LevelManager::imageDescription.empty())
        description->gameObject()->SetActive(true);
    // Needs a gain of at least 1, so a reward of 0 or -100 brings no multiplying offer.
    if (doubleCoins && settings->multipleCoinsAdReward && LevelManager::completeLvlCoins >= 1)
        doubleCoins->gameObject()->SetActive(true);
}

}  // namespace ui
