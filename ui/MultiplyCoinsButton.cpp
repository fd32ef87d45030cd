/*
 * Offers a larger level reward for watching a video. Start copies the ad settings, finds the
 * reward text of whichever win popup encloses the button and subscribes to the static reward
 * event. A click runs ShowAd, and when the event later delivers the new total, the handler
 * rewrites the reward text and sends off the coins.
 */
#include "ui/MultiplyCoinsButton.h"

#include <optional>
#include <string>

#include "ads/AdManager.h"
#include "ads/AdMob.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "ui/CoinFlight.h"
#include "ui/MenuData.h"
#include "ui/RewardText.h"
#include "ui/SimpleWinPopup.h"
#include "ui/WinPopup.h"

namespace ui {

void MultiplyCoinsButton::Start() {
    const content::DataManagerSettings* settings = MenuData::Settings();
    if (settings) {
        if (multiplayer) multiplayer->text = "X" + std::to_string(settings->coinsMultiplayer);
        usingQuorinAds = settings->adsSettings.quorinAds;
        usingAdmob = settings->adsSettings.adMob;
        usingMixed = usingQuorinAds && usingAdmob;
    }
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener(engine::Bind(this, &MultiplyCoinsButton::ShowAd));
    // Stays null when neither popup type is found above the button; cost is then left as it was,
    // and the handler starts no coin flight.
    engine::GameObject* popup = nullptr;
    if (auto* full = GetComponentInParent<WinPopup>()) {
        cost = full->cost;
        popup = full->gameObject();
    } else if (auto* simple = GetComponentInParent<SimpleWinPopup>()) {
        cost = simple->cost;
        popup = simple->gameObject();
    }
    // The video paid: the reward reads the total and the extra coins fly into the counter.
    multiplied = ads::AdMob::OnRewardMultiplied.Subscribe(
        [self = engine::Ref<MultiplyCoinsButton>(this), host = engine::Ref<engine::GameObject>(popup)](int32_t total) {
            if (!self || !self->cost) return;
            self->cost->text = RewardText(total);
            // With a level reward of 30 and a total of 90, the text becomes "+90" and 60 coins
            // fly.
            const std::optional<int32_t> balance = level::LevelData::Coins();
            if (host && balance)
                CoinFlight::Fly(host, self->cost->gameObject()->parent(),
                                total - level::LevelManager::completeLvlCoins, *balance);
        });
}

// The event is static and outlives the button, so the subscription has to end here.
void MultiplyCoinsButton::OnDestroy() { ads::AdMob::OnRewardMultiplied.Unsubscribe(multiplied); }

void MultiplyCoinsButton::ShowAd() {
    ads::AdManager::doubleCoins = true;
    // Goes on only when usingAdmob is the sole network flag set; otherwise the mark stays and no
    // video is requested here.
    if (usingMixed || usingQuorinAds || !usingAdmob) return;
    engine::Ref<engine::GameObject> button(gameObject());
    const bool shown = ads::AdMob::ShowAdMobRewardedVideo([button] {
        if (button) button->SetActive(false);
    });
    // No video to show yet: nothing is multiplied, so nothing holds back the next interstitial.
    if (!shown) ads::AdManager::doubleCoins = false;
}

}  // namespace ui
