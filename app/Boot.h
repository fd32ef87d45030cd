#pragma once

#include <memory>
#include <string>

#include "app/Options.h"

namespace content {
struct AdsIapSettings;
}

namespace engine {
class Backend;
}

namespace app {

// Sets up a run: the folders, the log file, the screen, the random seed, the
// engine's UI hooks, the scenes and templates, then builds scene 0. The backend
// (window or offscreen surface) is made by the caller and may be null. Returns
// false, with the reason in error, when the data folder cannot be made.
bool Boot(const Options& options, engine::Backend* backend, std::string* error = nullptr);

// Ends a run: every object destroyed, the engine's and the game's statics reset,
// the log file closed. A following Boot starts from nothing.
void Shutdown();

// Sets the desktop ad network (when it is the one in use) from the build's settings.
void ConfigureAdNetwork(const content::AdsIapSettings& settings);

// Resets the static fields of the game's classes (each offers its own reset).
void ResetGameStatics();

}  // namespace app
