#pragma once

#include <memory>
#include <string>

#include "app/Options.h"

namespace engine {
class Backend;
}

namespace app {

// The machine the run draws to: the offscreen surface for --headless, else the
// window. Null with an empty error means "run without a backend"; null with an
// error means the run cannot start (the error says why, in one line).
std::unique_ptr<engine::Backend> CreateBackend(const Options& options, std::string& error);

// Why a window cannot open here (no display to open it on), before anything is
// set up; empty for a headless run or where there is a display.
std::string DisplayProblem(const Options& options);

}  // namespace app
