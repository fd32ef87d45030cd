#pragma once

namespace engine {
class GameObject;
}
namespace ui {
class MainMenuManager;
}

namespace app {

// Puts the cross-promotion framework on the main menu: the server client with
// its reminder and preference components (kept for the whole run), the
// promotion panel with its 12 buttons, the framework's consent panel, the
// reset-progress popup, the single-app promotion and the social row, and binds
// their controls. Called by the menu scene builder.
void BuildPromotionFramework(engine::GameObject* canvas, ui::MainMenuManager& menu);

// Autoplay plays the game alone: with the framework off, the menu is built without it.
void SetPromotionFrameworkEnabled(bool enabled);

}  // namespace app
