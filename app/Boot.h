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

// Sets up a run: Prepare, then Start. The backend (window or offscreen surface)
// is made by the caller and may be null. Returns false, with the reason in error,
// when the data folder cannot be made or the build settings have problems.
bool Boot(const Options& options, engine::Backend* backend, std::string* error = nullptr);

// The part of a boot that needs no backend: the folders, the log file, the build
// settings, the screen, the random seed; the first screen's pictures start
// decoding on threads of their own, so the window opens meanwhile.
bool Prepare(const Options& options, std::string* error = nullptr);

// The rest: the engine's UI hooks, the backend, the scenes and templates, then
// scene 0 is built.
void Start(engine::Backend* backend);

// Ends a run: every object destroyed, the engine's and the game's statics reset,
// the log file closed. A following Boot starts from nothing.
void Shutdown();

// Sets the desktop ad network (when it is the one in use) from the build's settings.
void ConfigureAdNetwork(const content::AdsIapSettings& settings);

// Resets the static fields of the game's classes (each offers its own reset).
void ResetGameStatics();

}  // namespace app
