#pragma once

#include <string>
#include <vector>

#include "content/BuildChecker.h"

namespace app {

// `picture-quiz check [--assets DIR] [--every-mode]`: validates a build for its
// author and prints one line per problem; --every-mode also asks that some
// category plays each mode. Returns the process exit code (0 clean, 1 problems).
// --characters prints every character the build's texts show (what
// tools/subset-fonts.sh cuts the fallback faces to), --uncovered those no face
// of the build's font list draws; neither checks anything.
int RunCheckCommand(const std::vector<std::string>& args);

// The check's options for the build folder with the game's own rules wired in
// (the letter board's layout, the choice buttons' fitting in the build's faces).
content::CheckOptions GameCheckOptions(const std::string& assets);

}  // namespace app
