#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// A scripted session: one command per line, read and checked before anything
// runs, then played against the booted game.
//   tap PATH | tapat X Y | drag X1 Y1 X2 Y2 | key NAME | type TEXT |
//   wait SECONDS | screenshot FILE | frame | quit
// ("frame" steps until a frame is presented and prints when, and the CPU time
// used so far: start-up figures read it).
// Blank lines and lines starting with "#" are skipped. Coordinates are device
// pixels with the origin at the bottom left of the screen: X counts from the
// left edge, Y from the bottom edge (as the game's own screen positions do;
// stored scripts rely on it). Numbers are finite and a wait lasts at most an
// hour; a wait's frames wait for the web requests in flight first, so the
// answers a window would have by then are there.
class ScriptRunner {
public:
    struct Command {
        std::string name;
        std::vector<std::string> args;  // PATH, TEXT and FILE keep their spaces
        std::vector<float> numbers;
        int line = 0;
    };

    // Reads the file; false with "FILE:LINE: reason" (or "FILE: cannot read") in error.
    bool Load(const std::string& path, std::string& error);
    // Parses script text; `name` is used in messages.
    bool Parse(const std::string& text, const std::string& name, std::string& error);
    // Plays the commands; returns the process exit code (0 at quit or the end,
    // 1 when a command fails, with the message on err).
    int Run(std::ostream& out, std::ostream& err);

    const std::vector<Command>& Commands() const { return commands; }

private:
    bool Screenshot(const std::string& file, std::ostream& out, std::string& error);

    std::string fileName;
    std::vector<Command> commands;
};

}  // namespace app
