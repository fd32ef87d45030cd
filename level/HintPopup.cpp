#include "level/HintPopup.h"

#include <optional>
#include <string>

#include "content/CommonResources.h"
#include "content/LocalizedText.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "level/CommonHints.h"
#include "level/LevelData.h"
#include "level/LevelManager.h"
#include "sound/MusicManager.h"

namespace level {

using content::ElementType;
using content::GameType;

void HintPopup::ChangeButtonText(engine::Button* button, ElementType key) {
    engine::GameObject* label = button ? button->gameObject()->Find("Text") : nullptr;
    auto* localized = label ? label->GetComponent<content::LocalizedText>() : nullptr;
    if (!localized) return;
    localized->key = key;
    // A label that has already shown its text takes the new one at once.
    if (auto* text = label->GetComponent<engine::Text>())
        if (std::optional<std::string> wording = LevelData::GetLocalizedValue(key)) text->text = *wording;
}

void HintPopup::AllDisable() {
    for (int i = 0; i < 3 && i < static_cast<int>(buttons.size()); ++i) Common::DisableButton(buttons[i]);
}

void HintPopup::Close() { gameObject()->SetActive(false); }

void HintPopup::Awake() {
    if (LevelManager::type == GameType::ChoseAnAnswer && buttons.size() >= 3) {
        ChangeButtonText(buttons[0], ElementType::disclose_answer_1);
        ChangeButtonText(buttons[1], ElementType::disclose_answer_2);
        ChangeButtonText(buttons[2], ElementType::chanse_to_mistake);
    }
    if (const auto* settings = LevelData::Settings(); !settings || !settings->adsSettings.sharing) return;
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
            if (!self) return;
            LevelData::RequestShare();
            self->Close();
        });
}

void HintPopup::OnEnable() {
    if (needRestart) {
        OnHintPopupClicked.Raise(this);
        needRestart = false;
    }
    if (const auto* settings = LevelData::Settings(); settings && settings->disableCharacters) {
        if (engine::GameObject* character = gameObject()->Find("HintMan"))
            character->SetActive(false);
        else
            engine::Log::Warning("Character not founded");
    }
    const auto& info = LevelManager::infoTosave;
    if (info && info->isLettersRemoved && buttons.size() > 1 && buttons[1] && buttons[1]->interactable)
        Common::DisableButton(buttons[1]);
    if (LevelManager::type == GameType::ChoseAnAnswer && buttons.size() >= 3 && info) {
        bool on0 = false, on1 = false, on2 = false;
        if (info->levelBet != 0 && !info->chanseUsed) {
            size_t removed = info->disclosedAnswers.size();
            on0 = removed <= 1;
            on1 = on2 = removed == 0;
        }
        on0 ? Common::EnableButton(buttons[0]) : Common::DisableButton(buttons[0]);
        on1 ? Common::EnableButton(buttons[1]) : Common::DisableButton(buttons[1]);
        on2 ? Common::EnableButton(buttons[2]) : Common::DisableButton(buttons[2]);
    }
    LevelManager::isPaused = true;
    sound::MusicManager::Play("menus");
}

void HintPopup::Start() {
    OnHintPopupClicked.Raise(this);
    engine::Ref<HintPopup> self(this);
    if (buttons.size() > 3 && buttons[3])
        buttons[3]->onClick.AddListener([self] {
            if (!self) return;
            if (auto* animator = self->GetComponent<engine::Animator>()) animator->Play("adFlip");
        });
    if (auto* close = GetComponent<engine::Button>()) close->onClick.AddListener([self] {
            if (self) self->Close();
        });
}

void HintPopup::Update() {
    if (engine::Input::GetKeyDown("escape")) Close();
}

void HintPopup::OnDisable() {
    if (engine::GameObject* panel = gameObject()->Find("ADcanvas")) panel->SetActive(false);
    LevelManager::isPaused = false;
}

void HintPopup::OnDestroy() { OnHintPopupClicked.Clear(); }

void HintPopup::ResetStatics() {
    OnHintPopupClicked.Clear();
    needRestart = false;
}

}  // namespace level
