#pragma once

namespace app {

// Where the level's bands lie on this screen, in canvas units from the top.
struct LevelLayout {
    float height = 0;
    float pictureSide = 0;
    float gap = 0;
    float poolLift = 0;
    // The lower edge of the picture frame.
    float pictureBottom = 0;
};

// The level's layout for the current screen, shared by the scene and the
// templates that open over it.
LevelLayout ComputeLevelLayout();

// Registers scene 1, the level: the task screen of one task laid out for a
// phone held upright, with its controller, board, buttons and hint popup.
void RegisterLevelScene();

// Builds the level scene (the builder RegisterLevelScene registers).
void BuildLevel();

}  // namespace app
