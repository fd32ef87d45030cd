#pragma once

namespace app {

// Registers the menu's templates: "DirectoryButton" (a category or group card)
// and "Gallery".
void RegisterMenuTemplates();

}  // namespace app
