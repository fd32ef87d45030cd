#pragma once

namespace app {

// The maker's page of other games, opened by the main menu and the level's menu.
inline constexpr const char* moreGamesLink = "https://example.com/more-games";

// Registers the level's pause menu ("MenuPopup"), the main menu's language list
// ("LanguagePopup") and its button ("Language").
void RegisterPopupTemplates();

}  // namespace app
