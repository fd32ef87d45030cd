#pragma once

#include "content/DataManager.h"
#include "content/DataManagerSettings.h"

namespace app {

// Reads the build's settings.json once per run; false (each problem logged on its
// own line, naming the file and the key) when the game must not start.
bool LoadBuildSettings();
// The settings read by LoadBuildSettings (the defaults before it).
const content::DataManagerSettings& BuildSettings();

// The menu scene's objects that live for the whole run: the data object with the
// build's settings and the sound player with every effect under "Sounds" and the
// music loop "Music/music". Entering the menu again makes new ones, which remove
// themselves in favour of the first.
void CreateSurvivors();
// Ties the data object to the parts above it: it carries the advertising
// wrapper, the level's save event writes through it, its coin changes refresh
// the coin display and a restarted category becomes the level's record.
void ConnectDataObject(content::DataManager& data);

}  // namespace app
