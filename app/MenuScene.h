#pragma once

namespace app {

// Builds the start scene: the long-lived data object and sound player, the main
// menu with its buttons and about panel, and the category browser.
void BuildMenuScene();
// Registers the start scene (at the next build index) and the templates of the
// menu and of the win popups.
void RegisterMenuScene();

}  // namespace app
