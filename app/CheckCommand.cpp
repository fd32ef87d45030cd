#include "app/CheckCommand.h"

#include <cstdio>

namespace app {

int RunCheckCommand(const std::vector<std::string>& args) {
    (void)args;
    std::fprintf(stderr, "check: not available in this build yet\n");
    return 1;
}

}  // namespace app
