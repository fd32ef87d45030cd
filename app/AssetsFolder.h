#pragma once

#include <string>

namespace app {

// The build the game plays when no --assets names one. A program that runs from
// the folder it was built in plays the sample build of its source tree; an
// installed one plays the build installed with it (/usr/share/games/picture-quiz
// for /usr/games/picture-quiz, found from the program's own place, so an unpacked
// package finds its own copy).
std::string DefaultAssetsFolder();

// The assets folder of a run: the one asked for, else the default.
std::string AssetsFolder(const std::string& asked);

}  // namespace app
