#pragma once

#include <optional>
#include <string>

namespace app {

// How one run of the game is set up, from the command line or a test.
struct Options {
    bool headless = false;
    std::string script;
    // Empty: the sample build of the tree or the installed one (app/AssetsFolder.h).
    std::string assetsDir;
    // Empty: the default persistent folder ($XDG_DATA_HOME/picture-quiz).
    std::string dataDir;
    int screenWidth = 1080;
    int screenHeight = 1920;
    // Absent: seeded from the clock.
    std::optional<int> seed;
    bool offline = false;
    bool fullscreen = false;
    // The folder a sync tool keeps equal across computers; empty: no cloud save.
    std::string cloudDir;
};

}  // namespace app
