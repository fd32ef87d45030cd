#pragma once

namespace app {

// Registers the scenes in build order: 0 the main menu, 1 the level.
void RegisterScenes();

}  // namespace app
