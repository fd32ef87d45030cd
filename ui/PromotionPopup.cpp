/*
 * Handles the three answers of a promotion dialog, all of which end in Close. Never and RateApp
 * first store 1 under the popup's key, while a plain Close stores nothing, so the popup may
 * return.
 */
#include "ui/PromotionPopup.h"

#include "content/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/BackKey.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/PopupMotion.h"

namespace ui {

void PromotionPopup::Awake() {
    // link is a pointer to member: it selects which string setting this popup reads, appUrl by
    // default.
    if (content::DataManager* data = content::DataManager::Instance()) appUrl = data->*link;
    engine::BackKey::Add(gameObject(), engine::Bind(this, &PromotionPopup::Close));
}

void PromotionPopup::Start() {
    if (later) later->onClick.AddListener(engine::Bind(this, &PromotionPopup::Close));
    if (never) never->onClick.AddListener(engine::Bind(this, &PromotionPopup::Never));
    if (go) go->onClick.AddListener(engine::Bind(this, &PromotionPopup::RateApp));
}

void PromotionPopup::Never() {
    engine::Prefs::SetInt(key, 1);
    Close();
}

void PromotionPopup::RateApp() {
    engine::Prefs::SetInt(key, 1);
    if (content::DataManager* data = content::DataManager::Instance()) {
        // Only the go answer pays, and the coins are granted before the link opens.
        data->EarnCoins(reward, true);
        engine::LinkOpener::OpenURL(data->*link);
    }
    Close();
}

void PromotionPopup::Close() { engine::PopupMotion::Dismiss(gameObject()); }

}  // namespace ui
