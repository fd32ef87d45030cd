/*
 * Keeps the hints popup in step with the level. Awake does the one-time set-up that depends on the
 * presenter and the build settings; every OnEnable then sets the hint buttons from the saved state
 * and pauses the level, and OnDisable turns the card back and resumes it. Prices are not worked
 * out here: the popup raises OnHintPopupClicked and LevelManager fills them in. Start raises it
 * for the first opening, and OnEnable raises it again when needRestart says the prices have
 * changed.
 */
#include "level/HintPopup.h"

#include <optional>
#include <string>

#include "content/CommonResources.h"
#include "content/LocalizedText.h"
#include "content/SceneNames.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Text.h"
#include "level/CommonHints.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "sound/MusicManager.h"

namespace level {

using content::ElementType;

// Gives up without a change if the button, its label child or the LocalizedText is missing. The
// key is stored even when no wording is found for it.
void HintPopup::ChangeButtonText(engine::Button* button, ElementType key) {
    engine::GameObject* label = button ? button->gameObject()->Child(children::label) : nullptr;
    auto* localized = label ? label->GetComponent<content::LocalizedText>() : nullptr;
    if (!localized) return;
    localized->key = key;
    // A label that has already shown its text takes the new one at once.
    if (auto* text = label->GetComponent<engine::Text>())
        if (std::optional<std::string> wording = LevelData::GetLocalizedValue(key)) text->text = *wording;
}

void HintPopup::AllDisable() {
    // The limit of 3 leaves buttons[3], the coins side, as it is.
    for (int i = 0; i < 3 && i < static_cast<int>(buttons.size()); ++i) Common::DisableButton(buttons[i]);
}

void HintPopup::Close() { gameObject()->SetActive(false); }

void HintPopup::OfferCoins() {
    // An active coins side means the card is already turned, so another tap must not start the
    // flip again.
    engine::GameObject* side = gameObject()->Find(children::adCanvas);
    // A build without the coins side (no rewarded video) has nothing to offer.
    if ((side && side->activeSelf()) || buttons.size() <= 3 || !buttons[3] || !buttons[3]->gameObject()->activeSelf())
        return;
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play("adFlip");
}

void HintPopup::Awake() {
    engine::BackKey::Add(gameObject(), engine::Bind(this, &HintPopup::Close));
    // Without texts from the presenter the labels keep the ones they were built with.
    if (const auto texts = presenter ? presenter->PopupHintTexts() : std::nullopt; texts && buttons.size() >= 3)
        for (size_t i = 0; i < texts->size(); ++i) ChangeButtonText(buttons[i], (*texts)[i]);
    const auto* settings = LevelData::Settings();
    // The coins side plays a rewarded video, which only the first advertising network has.
    if (buttons.size() > 3 && buttons[3] && (!settings || !settings->adsSettings.adMob))
        buttons[3]->gameObject()->SetActive(false);
    // Missing settings end the set-up here, after the coins button has been hidden for the same
    // reason.
    if (!settings || !settings->adsSettings.sharing) return;
    const engine::Template* shareButton = Common::CreateFromPrefab("Share");
    if (!shareButton) {
        engine::Log::Warning("Template not found: ~PREFABS/Share");
        return;
    }
    engine::GameObject* copy = Instantiate(shareButton, gameObject());
    copy->SetAsFirstSibling();
    share = copy->GetComponentInChildren<engine::Button>(true);
    engine::Ref<HintPopup> self(this);
    if (share)
        share->onClick.AddListener([self] {
            // The request is just a flag on the data object, so it stays there for the task screen
            // to take after the popup has closed.
            if (!self) return;
            LevelData::RequestShare();
            self->Close();
        });
}

void HintPopup::OnEnable() {
    // The flag is static, so a bet placed while the popup is closed is still noticed at the next
    // opening.
    if (needRestart) {
        OnHintPopupClicked.Raise(this);
        needRestart = false;
    }
    if (const auto* settings = LevelData::Settings(); settings && settings->disableCharacters) {
        if (engine::GameObject* character = gameObject()->Find(children::hintMan))
            character->SetActive(false);
        else
            engine::Log::Warning("Character not founded");
    }
    const auto& info = LevelManager::infoTosave;
    // Removing the wrong letters can be bought once per task, so a saved purchase turns its button
    // off.
    if (info && info->isLettersRemoved && buttons.size() > 1 && buttons[1] && buttons[1]->interactable)
        Common::DisableButton(buttons[1]);
    // This runs after the check above and has the last word: if the presenter offers index 1, that
    // button is turned on again even though the letters were removed. Without an offer the buttons
    // stay as they are.
    if (const auto offered = presenter && info ? presenter->PopupHintsOffered(*info) : std::nullopt;
        offered && buttons.size() >= 3)
        for (size_t i = 0; i < offered->size(); ++i)
            (*offered)[i] ? Common::EnableButton(buttons[i]) : Common::DisableButton(buttons[i]);
    // LevelKeyboard ignores typed keys while this is set; OnDisable clears it.
    LevelManager::isPaused = true;
    sound::MusicManager::Play("menus");
}

void HintPopup::Start() {
    OnHintPopupClicked.Raise(this);
    engine::Ref<HintPopup> self(this);
    if (buttons.size() > 3 && buttons[3])
        buttons[3]->onClick.AddListener(engine::Bind(this, &HintPopup::OfferCoins));
    if (auto* close = GetComponent<engine::Button>()) close->onClick.AddListener(engine::Bind(this, &HintPopup::Close));
}

void HintPopup::OnDisable() {
    // The turned card would otherwise come back turned at the next opening.
    if (auto* animator = GetComponent<engine::Animator>()) animator->Rewind();
    // OfferCoins refuses to flip while this panel is active, so it has to be off before the next
    // opening.
    if (engine::GameObject* panel = gameObject()->Find(children::adCanvas)) panel->SetActive(false);
    LevelManager::isPaused = false;
}

// The event is static and this drops every listener, LevelManager's price handler included, which
// is hooked in that class's Awake.
void HintPopup::OnDestroy() { OnHintPopupClicked.Clear(); }

void HintPopup::ResetStatics() {
    OnHintPopupClicked.Clear();
    needRestart = false;
}

}  // namespace level
