/*
 * Counts checks in a stored preference and at four fixed counts shows a panel with one app's
 * picture, name and link. Opening the panel copies the chosen entry into appUrl and appName, and
 * following the link reads appUrl, so the panel has to be opened first.
 */
#include "promo/Dev_PromotionManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/LinkOpener.h"

namespace promo {

void Dev_PromotionManager::CheckPromotions() {
    using engine::Prefs;
    // The count lives in the preferences and so carries on across runs; it is stored before a
    // panel opens, and past 17 no count opens one.
    Prefs::SetInt("ZK_PromotionPopup", Prefs::GetInt("ZK_PromotionPopup", 0) + 1);
    const int c = Prefs::GetInt("ZK_PromotionPopup", 0);
    engine::Log::Message("Counter = " + std::to_string(c));
    switch (c) {
        case 5: OpenPromotionPanel(0); break;
        case 9: OpenPromotionPanel(1); break;
        case 13: OpenPromotionPanel(2); break;
        case 17: OpenPromotionPanel(3); break;
        default: break;
    }
}

void Dev_PromotionManager::OpenPromotionPanel(int rIndex) {
    // A build with fewer than four promotions simply has nothing to show for the missing ones.
    const auto n = static_cast<int>(std::min({listOfGameSprites.size(), listOfGameNames.size(), listOfGameLinks.size()}));
    // The shortest list sets the bound: 4 pictures, 4 names and 3 links give n = 3, so index 3 is
    // refused.
    if (rIndex < 0 || rIndex >= n) {
        engine::Log::Warning("Promotion " + std::to_string(rIndex) + " is not set in this build");
        return;
    }
    if (promotionPanel) promotionPanel->SetActive(true);
    // Held by reference, so a picture loaded below stays in the list and is not loaded again.
    std::shared_ptr<engine::Sprite>& sprite = listOfGameSprites[rIndex];
    if (!sprite && rIndex < static_cast<int>(gameSpritePaths.size()))
        sprite = engine::Resources::LoadSprite(gameSpritePaths[rIndex]);
    if (appIconSprite) appIconSprite->sprite = sprite;
    appUrl = listOfGameLinks[rIndex];
    appName = listOfGameNames[rIndex];
    if (appNameUIText) appNameUIText->text = appName;
}

void Dev_PromotionManager::OpenLinkAndGetCredit() {
    if (engine::Prefs::GetInt("ZK_PromotionReward", 0) == 0) engine::Prefs::SetInt("ZK_PromotionReward", 1);
    // The routine takes its own copy of the link, so a promotion opened during the wait cannot
    // change the address.
    StartCoroutine(OpenLinkLater(appUrl));
    ClosePromotionPanel();
}

engine::Routine Dev_PromotionManager::OpenLinkLater(std::string link) {
    co_await engine::WaitForSeconds(1);
    engine::LinkOpener::OpenURL(link);
}

void Dev_PromotionManager::ClosePromotionPanel() {
    if (promotionPanel) promotionPanel->SetActive(false);
}

void Dev_PromotionManager::OpenMoreGames() { engine::LinkOpener::OpenURL(moreGamesUrl); }

void Dev_PromotionManager::OpenFacebook() { engine::LinkOpener::OpenURL(fbUrl); }

void Dev_PromotionManager::OpenInstagram() { engine::LinkOpener::OpenURL(igUrl); }

}  // namespace promo
