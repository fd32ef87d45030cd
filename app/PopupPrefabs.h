#pragma once

namespace app {

// Registers the level's pause menu ("MenuPopup"), the main menu's language list
// ("LanguagePopup") and its button ("Language").
void RegisterPopupTemplates();

}  // namespace app
