#include "ui/MultiplyCoinsButton.h"

#include <string>

#include "ads/AdManager.h"
#include "ads/AdMob.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/MenuData.h"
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
    if (auto* full = GetComponentInParent<WinPopup>()) cost = full->cost;
    else if (auto* simple = GetComponentInParent<SimpleWinPopup>()) cost = simple->cost;
    multiplied = ads::AdMob::OnRewardMultiplied.Subscribe([self = engine::Ref<MultiplyCoinsButton>(this)](int32_t total) {
        if (self && self->cost) self->cost->text = std::to_string(total);
    });
}

void MultiplyCoinsButton::OnDestroy() { ads::AdMob::OnRewardMultiplied.Unsubscribe(multiplied); }

void MultiplyCoinsButton::ShowAd() {
    ads::AdManager::doubleCoins = true;
    if (usingMixed || usingQuorinAds || !usingAdmob) return;
    engine::Ref<engine::GameObject> button(gameObject());
    const bool shown = ads::AdMob::ShowAdMobRewardedVideo([button] {
        if (button) button->SetActive(false);
    });
    // No video to show yet: nothing is multiplied, so nothing holds back the next interstitial.
    if (!shown) ads::AdManager::doubleCoins = false;
}

}  // namespace ui
