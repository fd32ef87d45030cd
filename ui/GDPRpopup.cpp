/*
 * Wires the privacy popup's buttons once in Start, leaving the consent pair to WireADconsent and
 * the link to WirePolicyLink. The back button and the back key share Close.
 */
#include "ui/GDPRpopup.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/PopupMotion.h"
#include "sound/MusicManager.h"
#include "ui/CommonConsent.h"
#include "ui/PolicyLink.h"

namespace ui {

void GDPRpopup::Awake() { engine::BackKey::Add(gameObject(), engine::Bind(this, &GDPRpopup::Close)); }

void GDPRpopup::Start() {
    // The listener tests this reference first, so a tap after the popup is gone neither plays the
    // sound nor touches the animator.
    engine::Ref<GDPRpopup> self(this);
    if (ads) ads->onClick.AddListener([self] {
        if (!self) return;
        sound::MusicManager::Play("blup");
        if (auto* animator = self->GetComponent<engine::Animator>()) animator->Play("AdsConsentFlip");
    });
    Common::WireADconsent(yes, no);
    if (back) back->onClick.AddListener(engine::Bind(this, &GDPRpopup::Close));
    WirePolicyLink(policy);
}

void GDPRpopup::Close() {
    engine::PopupMotion::Dismiss(gameObject());
    sound::MusicManager::Play("blup");
}

}  // namespace ui
