/*
 * Gives the button on its object one of two reset commands, chosen by scene number. Start falls
 * back to the active scene's build index unless Subscribe has already succeeded, which keeps a
 * second listener off.
 */
#include "ui/DebugButton.h"

#include "content/CommonResources.h"
#include "content/SceneNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "ui/MainMenuManager.h"
#include "ui/MenuData.h"

namespace ui {

void DebugButton::Subscribe(int scene) {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    // Set for any scene number, though numbers other than 0 and 1 add no listener.
    subscribed = true;
    if (scene == 0) button->onClick.AddListener([] { ResetScene(); });
    if (scene == 1) button->onClick.AddListener([] { ResetDirectory(); });
}

void DebugButton::Start() {
    if (!subscribed) Subscribe(engine::SceneManager::GetActiveScene().buildIndex);
}

void DebugButton::ResetScene() {
    MainMenuManager::ClearSavedData();
    engine::Prefs::DeleteAll();
    MenuData::ResetLanguageAndSave();
    Common::LoadScene(scenes::menu);
}

void DebugButton::ResetDirectory() {
    MenuData::ReloadDirectory();
    Common::LoadScene(scenes::level);
}

}  // namespace ui
