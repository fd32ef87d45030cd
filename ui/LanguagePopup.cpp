/*
 * Fills the language list from the build settings and carries out the player's choice. A
 * language's name, as the settings spell it, gives the button's label, the path of its flag
 * texture and the value stored under "language", so one spelling must serve all three. Awake
 * fetches the button template before Start makes the buttons, and a choice either closes the popup
 * or reloads the active scene.
 */
#include "ui/LanguagePopup.h"

#include "content/CommonResources.h"
#include "content/SceneNames.h"
#include "content/UpperCase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/BackKey.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sound/MusicManager.h"
#include "ui/MenuData.h"

namespace ui {

void LanguagePopup::Awake() {
    languagePrefab = Common::CreateFromPrefab("Language");
    engine::BackKey::Add(gameObject(), engine::Bind(this, &LanguagePopup::Hide));
}

void LanguagePopup::Start() {
    const content::DataManagerSettings* settings = MenuData::Settings();
    // The flag is set only once settings were found, and it keeps a repeated call from adding the
    // buttons twice.
    if (!settings || built) return;
    built = true;
    for (const std::string& name : settings->Languages) SpawnLanguageButton(name);
}

void LanguagePopup::SpawnLanguageButton(const std::string& item) {
    if (!languagePrefab || !field) return;
    engine::GameObject* copy = engine::Object::Instantiate(languagePrefab, field);
    if (engine::GameObject* label = copy->Child(children::label))
        if (auto* text = label->GetComponent<engine::Text>()) text->text = content::ToUpperForDevice(item);
    std::shared_ptr<engine::Texture2D> flag = engine::Resources::LoadTexture(item);
    auto* image = copy->GetComponent<engine::Image>();
    if (flag && image) {
        image->sprite = engine::Sprite::Create(flag, engine::Rect(0, 0, static_cast<float>(flag->width()),
                                                                  static_cast<float>(flag->height())),
                                               {0.5f, 0.5f});
    } else {
        // A button without a flag still gets its listener below, so the language stays selectable.
        engine::Log::Warning("There is no \"" + item + "\" sprite in Resources folder");
    }
    if (auto* button = copy->GetComponent<engine::Button>())
        button->onClick.AddListener([self = engine::Ref<LanguagePopup>(this), item] {
            if (!self) return;
            self->ChangeLanguage(item);
            sound::MusicManager::Play("delete");
        });
}

void LanguagePopup::ChangeLanguage(const std::string& lang) {
    // Tapping the language already stored costs no reload.
    if (engine::Prefs::GetString("language", "") == lang) {
        Hide();
        return;
    }
    if (!MenuData::Exists()) return;
    // Stored before the texts change and the scene loads, so whatever reads the preference during
    // either step finds the new language.
    engine::Prefs::SetString("language", lang);
    MenuData::ChangeLanguage(lang);
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

void LanguagePopup::Hide() { gameObject()->SetActive(false); }

}  // namespace ui
