/*
 * Turns a text script into a list of checked commands and plays them in order against the running
 * game. Load reads the file and hands its text to Parse, which matches every line against a table
 * of command shapes and stores the name, arguments and line number. Run then indexes those
 * arguments without checking them again, so it depends on Parse having returned true. The file
 * name kept by Parse lets a failure during play point at its script line.
 */
#include "app/ScriptRunner.h"

#include <time.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <locale>
#include <ostream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"
#include "engine/ui/SimulatedInput.h"

namespace app {

namespace {
// One row of the command table. Parse ignores the number count when the rest flag is set.
struct Shape {
    const char* name;
    int numbers;    // how many numeric arguments
    bool rest;      // one text argument: the rest of the line
};

// A new command needs a row here and a branch in Run: without the row Parse rejects it, without
// the branch Run passes over it silently.
constexpr Shape shapes[] = {
    {"tap", 0, true},  {"tapat", 2, false}, {"drag", 4, false},      {"key", 0, true},
    {"type", 0, true}, {"wait", 1, false},  {"screenshot", 0, true}, {"quit", 0, false},
    {"frame", 0, false},
};

// Steps until a frame is on the screen (a few hundred at most), then prints
// when it came, on the monotonic clock, and the CPU time every thread of the
// process has used so far: "frame presented at S cpu S", for timing a start.
void PresentFrame(std::ostream& out) {
    // The counter is read before stepping, so a frame presented earlier does not count. After 600
    // steps the line is printed even if no new frame came.
    const int before = engine::Application::PresentedFrames();
    for (int i = 0; i < 600 && engine::Application::PresentedFrames() == before; ++i) engine::Application::Step();
    timespec now{}, cpu{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    char line[96];
    std::snprintf(line, sizeof line, "frame presented at %.6f cpu %.6f\n",
                  static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9,
                  static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9);
    out << line << std::flush;
}

std::string Trim(const std::string& s) {
    // Stripping the carriage return lets scripts with Windows line endings parse. For two spaces,
    // "tap A" and a space, b is 2 and e is 6, so five characters are kept.
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "inf" and "nan" are numbers to from_chars, not to a script.
bool ParseFloat(const std::string& s, float& out) {
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Parsing may stop early without an error: "12px" yields 12 with end at the "p", so the whole
    // word must be consumed.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
#else
    // Older C++ libraries (the browser build's) read only integers with
    // from_chars; a stream in the classic locale reads the same numbers.
    if (s.empty() || s.front() == '+' || std::isspace(static_cast<unsigned char>(s.front()))) return false;
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    float value = 0;
    in >> value;
    // Peeking for the end of the text rejects trailing characters, as the pointer comparison does
    // in the other branch.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
    out = value;
    return std::isfinite(out);
#endif
}

// A script is a session a person would play: an hour of waiting is far beyond one.
constexpr float longestWait = 3600;
}  // namespace

bool ScriptRunner::Load(const std::string& path, std::string& error) {
    std::string text;
    std::string why;
    if (!engine::AtomicFile::Read(path, text, &why, engine::FileLimits::script)) {
        error = path + ": cannot read the script (" + why + ")";
        return false;
    }
    return Parse(text, path, error);
}

bool ScriptRunner::Parse(const std::string& text, const std::string& name, std::string& error) {
    fileName = name;
    // Parsing again replaces the previous script. After a failure the list holds the commands
    // before the bad line.
    commands.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // A word without arguments gives npos, and substr then takes the whole line.
        auto space = line.find_first_of(" \t");
        std::string word = line.substr(0, space);
        std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        const Shape* shape = nullptr;
        for (const Shape& s : shapes)
            if (word == s.name) shape = &s;
        if (!shape) return fail("unknown command \"" + word + "\"");
        Command c;
        c.name = word;
        c.line = lineNo;
        // The text stays in one piece, so inner spaces survive: "tap A B" gives the single
        // argument "A B".
        if (shape->rest) {
            if (rest.empty()) return fail(word + " needs an argument");
            c.args.push_back(rest);
        } else {
            std::istringstream words(rest);
            std::string w;
            while (words >> w) {
                float v = 0;
                if (!ParseFloat(w, v)) return fail(word + ": \"" + w + "\" is not a number");
                c.numbers.push_back(v);
            }
            // "tapat 10" stops here with one number where two are needed, which keeps Run's
            // indexing within bounds.
            if (static_cast<int>(c.numbers.size()) != shape->numbers)
                return fail(word + " takes " + std::to_string(shape->numbers) + " number(s)");
            if (word == "wait" && (c.numbers[0] < 0 || c.numbers[0] > longestWait))
                return fail("wait needs a time from 0 to 3600 seconds");
        }
        commands.push_back(std::move(c));
    }
    return true;
}

bool ScriptRunner::Screenshot(const std::string& file, std::ostream& out, std::string& error) {
    engine::Backend* backend = engine::Application::GetBackend();
    engine::Texture2D shot;
    if (!backend || !backend->Capture(shot)) {
        // A backend that cannot capture is reported on out but does not fail the script; a failed
        // write does.
        out << "screenshot: not available\n";
        return true;
    }
    std::vector<uint8_t> png = shot.EncodeToPNG();
    std::string why;
    if (!engine::AtomicFile::Write(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &why)) {
        error = "cannot write " + file + ": " + why;
        return false;
    }
    return true;
}

int ScriptRunner::Run(std::ostream& out, std::ostream& err) {
    using engine::Application;
    using engine::SimulatedInput;
    for (const Command& c : commands) {
        std::string error;
        bool ok = true;
        if (c.name == "tap") {
            ok = SimulatedInput::Tap(c.args[0], &error);
        } else if (c.name == "tapat") {
            SimulatedInput::TapAt({c.numbers[0], c.numbers[1]});
        } else if (c.name == "drag") {
            SimulatedInput::Drag({c.numbers[0], c.numbers[1]}, {c.numbers[2], c.numbers[3]});
        } else if (c.name == "key") {
            SimulatedInput::Key(c.args[0]);
        } else if (c.name == "type") {
            SimulatedInput::Type(c.args[0]);
        } else if (c.name == "wait") {
            Application::RunFor(c.numbers[0]);
        } else if (c.name == "screenshot") {
            ok = Screenshot(c.args[0], out, error);
        } else if (c.name == "frame") {
            PresentFrame(out);
        } else if (c.name == "quit") {
            // Leaves the loop for the shutdown below, skipping any commands after it.
            break;
        }
        if (!ok) {
            err << fileName << ":" << c.line << ": " << error << "\n";
            return 1;
        }
        // The game may have asked to quit during the command; the remaining ones are dropped and
        // this counts as success.
        if (Application::IsQuitRequested()) return 0;
    }
    Application::Quit();
    // One more step after the request lets the application act on it before the exit code is
    // returned.
    Application::Step();
    return 0;
}

}  // namespace app
