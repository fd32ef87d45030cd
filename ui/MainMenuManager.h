#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

namespace ui {

// The main menu of the start scene: it wires the main buttons (play, about,
// more games, music, sounds, language, consent), switches between the main
// buttons and the category browser, and opens the browser straight away when the
// player comes back from finishing a category.
class MainMenuManager : public engine::Component {
public:
    // Set by the scene.
    engine::Ref<engine::GameObject> mainTransform;
    engine::Ref<engine::GameObject> directories;
    engine::Ref<engine::GameObject> aboutTransform;
    engine::Ref<engine::GameObject> buttons;
    engine::Ref<engine::GameObject> languagePopup;
    engine::Ref<engine::GameObject> socialpanel;
    engine::Ref<engine::Button> play;
    engine::Ref<engine::Button> about;
    engine::Ref<engine::Button> exit;
    engine::Ref<engine::Button> back;
    engine::Ref<engine::Button> music;
    engine::Ref<engine::Button> sounds;
    engine::Ref<engine::Button> language;
    engine::Ref<engine::Button> gdpr;
    // The more-games page of this build.
    std::string moreGamesLink;

    engine::Ref<engine::GameObject> gpButton;

    // Start-up: waits for the sound player, gives the sound buttons their look and wires the buttons.
    engine::Routine Initialize();
    // Leaves the main buttons for the category browser.
    void PlayHandler();
    // Inside a group: back to the top level; at the top level: back to the main buttons.
    void BackHandler();
    // Hides the about panel.
    void CloseAbout();
    // Deletes the save file of the player's folder (bound to a control when wanted).
    static void ClearSavedData();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace ui
