#pragma once

namespace app {

// Registers the level scene's templates: "Letter", "LetterField", "HintPopup",
// "Share" and "ShareNotice".
void RegisterLevelTemplates();

}  // namespace app
