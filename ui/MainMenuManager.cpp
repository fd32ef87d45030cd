/*
 * Runs the start scene's menu by showing and hiding a few sibling objects: the main buttons, the
 * category browser, the about panel and the cloud-save button. Awake adds the optional buttons the
 * settings ask for; Start then launches a routine that waits for the sound player, wires the
 * listeners and opens whatever this start calls for. The handlers keep the panels consistent, so
 * one that hides an object needs a counterpart that shows it again.
 */
#include "ui/MainMenuManager.h"

#include <filesystem>

#include "content/CommonResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Image.h"
#include "level/LevelManager.h"
#include "sound/CommonSound.h"
#include "sound/MusicManager.h"
#include "ui/CategoryComplete.h"
#include "ui/DebugButton.h"
#include "ui/DirectoryPopup.h"
#include "ui/MenuData.h"

namespace ui {

namespace {


// An unset reference is skipped, so handlers can name objects that a build lacks, such as the
// cloud-save button when its setting is off.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Builds the template under parent; null (the template logged itself) when there is none.
engine::GameObject* Spawn(const std::string& name, engine::GameObject* parent) {
    const engine::Template* prefab = Common::CreateFromPrefab(name);
    return prefab ? engine::Object::Instantiate(prefab, parent) : nullptr;
}

// Takes half the opacity off the present value, 1.0 to 0.5 for example, so a second call would dim
// the button further.
void Dim(const engine::Ref<engine::Button>& button) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->color.a -= 0.5f;
}

}  // namespace

void MainMenuManager::Awake() {
    const content::DataManagerSettings* settings = MenuData::Settings();
    if (!settings) return;
    // Both belong to the main buttons' layer, under every panel and popup.
    const int layer = buttons ? buttons->GetSiblingIndex() + 1 : -1;
    // With the main buttons at index 2, each extra button is given index 3; a layer of -1 means
    // there is no such object, and the new button stays where it was spawned.
    if (settings->adsSettings.googlePlaySaves) {
        gpButton = Spawn("GP_button", mainTransform);
        if (gpButton && layer >= 0) gpButton->SetSiblingIndex(layer);
    }
    if (settings->debugButton)
        if (engine::GameObject* debug = Spawn("DebugButton", mainTransform)) {
            if (layer >= 0) debug->SetSiblingIndex(layer);
            if (auto* button = debug->GetComponent<DebugButton>()) button->Subscribe(0);
        }
}

void MainMenuManager::Start() {
    level::LevelManager::isPaused = true;
    StartCoroutine(Initialize());
}

engine::Routine MainMenuManager::Initialize() {
    // The music and sound flags are read from the player just below, so it must exist first. Until
    // then the main buttons have no listeners from here.
    if (!sound::MusicManager::instance()) co_await engine::WaitUntil([] { return sound::MusicManager::instance() != nullptr; });
    // Must come before the end of the routine, where PlayHandler may show the browser again.
    SetShown(directories, false);
    sound::MusicManager* player = sound::MusicManager::instance();
    if (!player->isMusic) Dim(music);
    if (!player->isSounds) Dim(sounds);

    // The listeners hold this reference instead of a bare pointer, so a tap that arrives after the
    // menu is destroyed does nothing.
    engine::Ref<MainMenuManager> self(this);
    if (play) play->onClick.AddListener(engine::Bind(this, &MainMenuManager::PlayHandler));
    if (about) about->onClick.AddListener([self] {
        if (!self) return;
        SetShown(self->aboutTransform, true);
        sound::MusicManager::Play("blup");
        SetShown(self->gpButton, false);
    });
    if (exit) exit->onClick.AddListener([self] {
        if (self) engine::LinkOpener::OpenURL(self->moreGamesLink);
    });
    if (back) back->onClick.AddListener(engine::Bind(this, &MainMenuManager::BackHandler));
    // The back key: the browser goes back a step, the about panel closes; on
    // the main buttons themselves it does nothing (a window has its own close).
    if (directories) engine::BackKey::Add(directories, engine::Bind(this, &MainMenuManager::BackHandler));
    if (aboutTransform) engine::BackKey::Add(aboutTransform, engine::Bind(this, &MainMenuManager::CloseAbout));
    if (music) music->onClick.AddListener([self] {
        if (self) Common::MusicClick(self->music);
    });
    if (sounds) sounds->onClick.AddListener([self] {
        if (self) Common::SoundsClick(self->sounds);
    });

    const content::DataManagerSettings* settings = MenuData::Settings();
    if (settings && settings->adsSettings.GDPRconsent) {
        // The button shows only with the consent screen it opens in the build.
        if (settings->adsSettings.gdprButton && gdpr && Common::CreateFromPrefab("GDPR")) {
            gdpr->gameObject()->SetActive(true);
            gdpr->onClick.AddListener([self] {
                if (self) Spawn("GDPR", self->mainTransform);
            });
        }
        // The dialog returns at each start while "confirmed" reads 0, provided both consent
        // settings are on.
        if (engine::Prefs::GetInt("confirmed", 0) == 0 && settings->adsSettings.consentOnStart)
            Spawn("GDPR_dialog", mainTransform);
        // A first start asks for the language above the consent, which then
        // reads in the language chosen.
        if (languagePopup && languagePopup->activeSelf()) languagePopup->SetAsLastSibling();
    }
    // With a single language there is nothing to choose, so the button is neither switched on nor
    // wired.
    if (settings && settings->Languages.size() >= 2 && language && languagePopup) {
        language->gameObject()->SetActive(true);
        language->onClick.AddListener([self] {
            if (!self) return;
            if (self->languagePopup) self->languagePopup->SetActive(true);
            sound::MusicManager::Play("blup");
        });
    }
    // Comes last because PlayHandler hides the main buttons and cloud-save button that the steps
    // above have set up.
    if (const std::optional<std::string> completed = MenuData::TakeCompletedCategory()) {
        PlayHandler();
        // A short word on what the finished category brought, over the browser.
        if (engine::GameObject* moment = Spawn("CategoryComplete", mainTransform))
            if (auto* complete = moment->GetComponent<CategoryComplete>()) complete->Show(*completed);
    }
}

void MainMenuManager::PlayHandler() {
    sound::MusicManager::Play("blup");
    SetShown(aboutTransform, false);
    SetShown(buttons, false);
    SetShown(socialpanel, false);
    SetShown(directories, true);
    SetShown(gpButton, false);
}

void MainMenuManager::BackHandler() {
    sound::MusicManager::Play("blup");
    // The state is shared by the whole class, so the button and the back key take the same steps:
    // from inside a group the first press returns to the top level, and a press made there
    // restores the main buttons.
    if (DirectoryPopup::currentState != "main") {
        if (auto* browser = FindObjectOfType<DirectoryPopup>()) browser->SwitchCategories("main");
        return;
    }
    SetShown(directories, false);
    SetShown(buttons, true);
    SetShown(socialpanel, true);
    SetShown(gpButton, true);
}

// Undoes the about button's listener, which hid the cloud-save button but left the main buttons as
// they were.
void MainMenuManager::CloseAbout() {
    sound::MusicManager::Play("blup");
    SetShown(aboutTransform, false);
    SetShown(gpButton, true);
}

void MainMenuManager::ClearSavedData() {
    // Passing an error code keeps both file calls from throwing: a missing file or a failed
    // removal passes silently. Only the file goes; stored preferences and data already loaded are
    // not touched here.
    std::error_code ec;
    const std::string file = engine::Paths::Join(engine::Paths::persistentDataPath(), "saves.json");
    if (std::filesystem::exists(file, ec)) std::filesystem::remove(file, ec);
}

}  // namespace ui
