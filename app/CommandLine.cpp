/*
 * Turns the program's arguments into a CommandLine record and supplies the usage and version
 * texts. Parse looks for a subcommand in first place only and, on finding one, passes the rest on
 * unread. Otherwise it walks the options from left to right and stores their values, with strict
 * readers for the numbers. The first argument it can't use sets error and ends the walk, leaving
 * earlier options stored, so error has to be looked at before the rest.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace app {

namespace {
// Accepts only a decimal number from end to end: from_chars reports empty text, a leading space or
// plus sign and a value too big for int, and the end check rejects leftovers such as the "k" of
// "12k".
bool ParseInt(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Splits at the first x: "1080x2340" gives 1080 and 2340, while "10x20x30" fails because "20x30"
// is no number. w may already be overwritten when the height turns out bad.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) && w > 0 && h > 0;
}
}  // namespace

const char* CommandLine::Usage() {
    return "usage: picture-quiz [options]                 play in a window\n"
           "       picture-quiz --headless --script FILE  run a scripted session without a window\n"
           "       picture-quiz check [--assets DIR] [--every-mode] [--characters|--uncovered]\n"
           "                                              validate a build (--every-mode: each mode is played)\n"
           "       picture-quiz autoplay [--assets DIR] [--data-dir DIR] [--language L] [--category NAME]\n"
           "                                              solve every task through the real scenes\n"
           "       picture-quiz preview [--assets DIR] [--data-dir DIR] --category NAME [--task N|all]\n"
           "                            [--screen WxH] [--language L] --out FILE.png|DIR\n"
           "                                              draw a task's level screen as the save leaves it\n"
           "       picture-quiz import --table FILE.csv|FILE.tsv --pictures DIR --out BUILD [--from BUILD]\n"
           "                                              make a build from a spreadsheet, a row per task\n"
           "       picture-quiz --version                 print the version\n"
           "options: --assets DIR  --data-dir DIR  --cloud-dir DIR  --screen WxH  --seed N  --offline  --fullscreen\n"
           "script lines: tap PATH, tapat X Y (device pixels, X from the left, Y from the bottom), drag X1 Y1 X2 Y2,\n"
           "              key NAME, type TEXT, wait SECONDS, screenshot FILE, quit\n";
}

const char* CommandLine::Version() { return "picture-quiz " PQ_VERSION "\n"; }

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    std::size_t i = 0;
    if (!args.empty() && (args[0] == "check" || args[0] == "autoplay" || args[0] == "preview" || args[0] == "import")) {
        // The last branch takes whatever is left as import, so a name added to the test above
        // needs its own branch here.
        cl.command = args[0] == "check"      ? Command::Check
                     : args[0] == "autoplay" ? Command::Autoplay
                     : args[0] == "preview"  ? Command::Preview
                                             : Command::Import;
        cl.subcommandArgs.assign(args.begin() + 1, args.end());
        return cl;
    }
    Options& o = cl.options;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                cl.error = a + " needs a value";
                return false;
            }
            // Moves i onto the value, so the loop's own step goes past it. The next argument is
            // taken whatever it looks like: "--script --offline" makes "--offline" the script.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            // Doesn't end the walk: a later unknown option still sets error, and a later --version
            // replaces this command.
            cl.command = Command::Help;
        } else if (a == "--version") {
            cl.command = Command::Version;
        } else if (a == "--script") {
            if (!value(o.script)) return cl;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return cl;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return cl;
        } else if (a == "--cloud-dir") {
            if (!value(o.cloudDir)) return cl;
        } else if (a == "--screen") {
            if (!value(v)) return cl;
            if (!ParseSize(v, o.screenWidth, o.screenHeight)) {
                cl.error = "--screen wants WIDTHxHEIGHT, e.g. 1080x2340, not " + v;
                return cl;
            }
        } else if (a == "--seed") {
            if (!value(v)) return cl;
            int seed = 0;
            if (!ParseInt(v, seed)) {
                cl.error = "--seed wants a whole number, not " + v;
                return cl;
            }
            o.seed = seed;
        } else {
            cl.error = "unknown option " + a;
            return cl;
        }
    }
    // Waits for the end of the loop because --script may follow --headless. Help and Version need
    // no script.
    if (cl.command == Command::Play && o.headless && o.script.empty())
        cl.error = "--headless needs --script FILE";
    return cl;
}

}  // namespace app
