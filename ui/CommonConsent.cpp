/*
 * Keeps a pair of consent buttons in step with the nonpersonalizedAds setting. WireADconsent marks
 * and rests the side in force, then gives each button a listener that runs HandleADconsent and
 * after it RestChoiceInForce, which reads the setting just written.
 */
#include "ui/CommonConsent.h"

#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "level/CommonHints.h"
#include "ui/MenuData.h"

namespace Common {

void HandleADconsent(bool state, engine::Button* yes, engine::Button* no) {
    content::DataManagerSettings* settings = ui::MenuData::Settings();
    if (!settings) return;
    bool& nonpersonalized = settings->adsSettings.nonpersonalizedAds;
    // The flag is the opposite of state, so equality here means the choice is already in force.
    if (state == !nonpersonalized) return;
    if (state) {
        ChangeColor(yes);
        ChangeColor(no);
    } else {
        ChangeColor(no);
        ChangeColor(yes);
    }
    engine::Prefs::SetInt("gdpr", state ? 0 : 1);
    nonpersonalized = !state;
    // Called after the setting has changed, so the new requests can go by it; the function may be
    // unset.
    if (requestAdsAtStart) requestAdsAtStart();
}

namespace {

// The choice in force cannot be chosen again: its button rests, still drawn
// in its marking, and only the other side answers a tap.
void RestChoiceInForce(engine::Button* yes, engine::Button* no) {
    const content::DataManagerSettings* settings = ui::MenuData::Settings();
    const bool nonpersonalized = settings && settings->adsSettings.nonpersonalizedAds;
    for (engine::Button* button : {yes, no})
        if (button) button->disabledColor = button->normalColor;
    // Without settings the flag counts as false, so yes is the side that rests.
    if (yes) yes->interactable = nonpersonalized;
    if (no) no->interactable = !nonpersonalized;
}

}  // namespace

void WireADconsent(const engine::Ref<engine::Button>& yes, const engine::Ref<engine::Button>& no) {
    const content::DataManagerSettings* settings = ui::MenuData::Settings();
    ChangeColor(settings && settings->adsSettings.nonpersonalizedAds ? no.get() : yes.get());
    RestChoiceInForce(yes.get(), no.get());
    for (bool personalised : {true, false}) {
        const engine::Ref<engine::Button>& side = personalised ? yes : no;
        // The references are copied into the listener, since yes and no belong to the caller and
        // may be gone by the time of a tap.
        if (side) side->onClick.AddListener([yes, no, personalised] {
            HandleADconsent(personalised, yes.get(), no.get());
            RestChoiceInForce(yes.get(), no.get());
        });
    }
}

}  // namespace Common
