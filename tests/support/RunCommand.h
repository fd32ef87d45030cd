#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

// The game's binary run in its own process with the arguments: its exit code
// and everything it printed.
struct CommandOutcome {
    int code = -1;
    std::string output;
};

inline CommandOutcome RunGame(const std::string& arguments) {
    const std::string command = std::string(PQ_BINARY) + " " + arguments + " 2>&1";
    CommandOutcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
