#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace ui {

// The level's pause menu, opened by the task screen's menu button (or the back
// key when nothing else is open): while it shows, the level is paused. It
// switches music and sound effects, goes back to the task, to the main menu, or
// opens the maker's page of other games.
class MenuPopup : public engine::Component {
public:
    // Set by the scene.
    engine::Ref<engine::Button> sound;
    engine::Ref<engine::Button> music;
    engine::Ref<engine::Button> backToGame;
    engine::Ref<engine::Button> backToMainMenu;
    engine::Ref<engine::Button> exit;
    // The maker's page of other games: the build's moreGamesUrl, read at the first start.
    std::string moreGamesLink;

    // First start: the switches' looks and the buttons' actions.
    void Initialize();
    void Hide();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ui
