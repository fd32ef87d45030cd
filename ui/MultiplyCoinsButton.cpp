#include "ui/MultiplyCoinsButton.h"

#include "ads/AdManager.h"
#include "content/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace ui {

void MultiplyCoinsButton::Start() {
    content::DataManager* data = content::DataManager::Instance();
    if (data) {
        if (multiplayer) multiplayer->text = "X" + std::to_string(data->coinsMultiplayer);
        usingQuorinAds = data->adsSettings.quorinAds;
        usingAdmob = data->adsSettings.adMob;
        usingMixed = usingQuorinAds && usingAdmob;
    }
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener(engine::Bind(this, &MultiplyCoinsButton::ShowAd));
}

void MultiplyCoinsButton::ShowAd() {
    ads::AdManager::doubleCoins = true;
    if (usingMixed || usingQuorinAds) return;
    // The rewarded video comes with the advertising wrapper; until then the
    // request is only logged and the button stays.
    if (usingAdmob) engine::Log::Message("Rewarded video requested to multiply the reward");
}

}  // namespace ui
