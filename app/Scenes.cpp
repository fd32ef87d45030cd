/*
 * Registers the menu, then the level: the order sets their indices.
 */
#include "app/Scenes.h"

#include "app/LevelScene.h"
#include "app/MenuScene.h"

namespace app {

void RegisterScenes() {
    RegisterMenuScene();
    RegisterLevelScene();
}

}  // namespace app
