#pragma once

namespace engine {
class GameObject;
}

namespace app {

// The main menu's reasons to come back, each when the build turns it on: the
// daily gift's card and the panel of the player's own record with its button
// in the settings row. buttons is the menu's layer of buttons.
void BuildComeback(engine::GameObject* canvas, engine::GameObject* buttons);
// Counts the level being built into the player's record: the task when it is
// solved and each help bought.
void CountLevelPlay();

}  // namespace app
