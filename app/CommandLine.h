#pragma once

#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

// What the command line asks for: play (in a window or headless), or a subcommand
// with its own arguments.
struct CommandLine {
    enum class Command { Play, Check, Autoplay, Preview, Import, Help, Version };

    Command command = Command::Play;
    Options options;
    // The arguments after a subcommand's name, for the subcommand to read.
    std::vector<std::string> subcommandArgs;
    // Set when the arguments make no sense; the text says why.
    std::string error;

    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
    // "picture-quiz 1.2.3": the version the build was made as, the package's too.
    static const char* Version();
};

}  // namespace app
