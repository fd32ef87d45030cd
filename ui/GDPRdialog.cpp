/*
 * Runs the consent dialog, in which the confirm button works in two presses. Start wires the
 * buttons, and isConfirmed tells Confirm which press it is handling. The yes and no buttons store
 * their choice at the tap, so closing early keeps it.
 */
#include "ui/GDPRdialog.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/PopupMotion.h"
#include "sound/MusicManager.h"
#include "ui/CommonConsent.h"
#include "ui/PolicyLink.h"

namespace ui {

void GDPRdialog::Awake() { engine::BackKey::Add(gameObject(), engine::Bind(this, &GDPRdialog::Close)); }

void GDPRdialog::Start() {
    if (confirm) {
        confirm->onClick.AddListener(engine::Bind(this, &GDPRdialog::Confirm));
        confirm->onClick.AddListener([] { sound::MusicManager::Play("menus"); });
    }
    Common::WireADconsent(yes, no);
    WirePolicyLink(policy);
}

void GDPRdialog::Confirm() {
    if (isConfirmed) {
        engine::PopupMotion::Dismiss(gameObject());
        return;
    }
    isConfirmed = true;
    // Stored at the first press, so it holds even if the second page is never dismissed. Close
    // does not write it.
    engine::Prefs::SetInt("confirmed", 1);
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool("confirmed", true);
}

void GDPRdialog::Close() {
    sound::MusicManager::Play("blup");
    engine::PopupMotion::Dismiss(gameObject());
}

}  // namespace ui
