/*
 * Pauses the level for as long as the popup is active and wires its buttons. Awake ties the back
 * key to Hide and Start runs Initialize once for the listeners. Hide only deactivates the object;
 * the pause flag is static and is cleared in OnDisable, so it follows the object's active state.
 */
#include "ui/MenuPopup.h"

#include "content/CommonResources.h"
#include "content/SceneNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/BackKey.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/Image.h"
#include "level/LevelManager.h"
#include "sound/CommonSound.h"
#include "sound/MusicManager.h"
#include "ui/MenuData.h"

namespace ui {

namespace {

// A switch that is off starts half transparent.
void DimIfOff(engine::Button* button, bool on) {
    // Only alpha is lowered, by 0.5: an opaque image goes from 1 to 0.5. The step is relative, so
    // a second call would dim the image further.
    if (on || !button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->color = image->color - engine::Color(0, 0, 0, 0.5f);
}

}  // namespace

void MenuPopup::Start() { Initialize(); }

void MenuPopup::Awake() { engine::BackKey::Add(gameObject(), engine::Bind(this, &MenuPopup::Hide)); }

// Run it once per popup, since it adds listeners and a repeat would add them again.
void MenuPopup::Initialize() {
    // The name before :: is looked up among namespaces and types only, so the button member called
    // sound doesn't hide the namespace.
    if (sound::MusicManager* player = sound::MusicManager::instance()) {
        DimIfOff(music, player->isMusic);
        DimIfOff(sound, player->isSounds);
    }
    if (music) music->onClick.AddListener([b = music] { Common::MusicClick(b.get()); });
    if (sound) sound->onClick.AddListener([b = sound] { Common::SoundsClick(b.get()); });
    if (backToGame) backToGame->onClick.AddListener(engine::Bind(this, &MenuPopup::Hide));
    // Leaving the scene saves the task, so the menu itself writes nothing.
    if (backToMainMenu) backToMainMenu->onClick.AddListener([] { Common::LoadScene(scenes::menu); });
    if (const content::DataManagerSettings* settings = MenuData::Settings()) moreGamesLink = settings->moreGamesUrl;
    // A build without the page shows no button for it.
    if (exit && moreGamesLink.empty()) exit->gameObject()->SetActive(false);
    // The link is read from the member at click time, so self is checked before this is used.
    if (exit) exit->onClick.AddListener([this, self = engine::Ref<MenuPopup>(this)] {
        if (self) engine::LinkOpener::OpenURL(moreGamesLink);
    });
}

void MenuPopup::Hide() { gameObject()->SetActive(false); }

void MenuPopup::OnEnable() {
    const content::DataManagerSettings* settings = MenuData::Settings();
    if (settings && settings->disableCharacters) {
        if (engine::GameObject* man = gameObject()->Find(children::menuMan))
            man->SetActive(false);
        else
            engine::Log::Warning("Character not founded");
    }
    level::LevelManager::isPaused = true;
    sound::MusicManager::Play("menus");
}

void MenuPopup::OnDisable() { level::LevelManager::isPaused = false; }

}  // namespace ui
