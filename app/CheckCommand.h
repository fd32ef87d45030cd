#pragma once

#include <string>
#include <vector>

namespace app {

// `picture-quiz check [--assets DIR] [--every-mode]`: validates a build for its
// author and prints one line per problem; --every-mode also asks that some
// category plays each mode. Returns the process exit code (0 clean, 1 problems).
int RunCheckCommand(const std::vector<std::string>& args);

}  // namespace app
