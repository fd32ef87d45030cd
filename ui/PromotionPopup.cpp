/*
 * Runs a dialog whose link is chosen by a pointer to member, so one class serves several settings.
 * Never and RateApp both store 1 under key before closing, while Close alone stores nothing.
 */
#include "ui/PromotionPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/BackKey.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/PopupMotion.h"
#include "ui/MenuData.h"

namespace ui {

void PromotionPopup::Awake() {
    if (const content::DataManagerSettings* settings = MenuData::Settings()) appUrl = settings->*link;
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
    // The coins and the link depend on the settings; without them the popup is still silenced and
    // closed.
    if (const content::DataManagerSettings* settings = MenuData::Settings()) {
        MenuData::EarnCoins(reward, true);
        engine::LinkOpener::OpenURL(settings->*link);
    }
    Close();
}

void PromotionPopup::Close() { engine::PopupMotion::Dismiss(gameObject()); }

}  // namespace ui
