#pragma once

namespace app {

// Registers scene 1, the level: the task screen of one task laid out for a
// phone held upright, with its controller, board, buttons and hint popup.
void RegisterLevelScene();

// Builds the level scene (the builder RegisterLevelScene registers).
void BuildLevel();

}  // namespace app
