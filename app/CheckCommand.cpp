/*
 * Runs the build check from the command line: it reads the arguments, then either prints the
 * characters of the build's texts or validates the build and prints what it found.
 * GameCheckOptions hands the checker two of the game's rules as callbacks, the letter board's word
 * splitting and the choice button's text size. The exit code is 2 for a bad argument, 1 for a
 * missing folder or a build with problems, and 0 otherwise.
 */
#include "app/CheckCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/AssetsFolder.h"
#include "app/ChoiceFit.h"
#include "app/Theme.h"
#include "content/BuildChecker.h"
#include "engine/backend/FontList.h"
#include "engine/core/Utf8.h"
#include "level/AnswerLayout.h"
#include "level/LevelManager.h"

namespace app {

content::CheckOptions GameCheckOptions(const std::string& assets) {
    content::CheckOptions options;
    options.splitsAWord = [](const std::vector<std::string>& answer) {
        return level::AnswerLayout::SplitsAWord(answer, level::LevelManager::maxCellsPerLine,
                                                level::LevelManager::maxAnswerLines);
    };
    // Measured only when a build has choices: the faces are read on first use.
    options.choiceSize = [assets, fit = std::shared_ptr<ChoiceFit>()](const std::string& shown) mutable {
        // The closure has to be copyable to be stored and ChoiceFit is not, hence the shared
        // pointer. Once made, the measurer is reused for the choices that follow.
        if (!fit) fit = std::make_shared<ChoiceFit>(assets);
        return fit->SmallestSize(shown);
    };
    options.choiceReadableSize = ChoiceFit::readableSize;
    return options;
}

namespace {

const char* const usage = "usage: picture-quiz check [--assets DIR] [--every-mode] [--characters|--uncovered]\n";

}  // namespace

int RunCheckCommand(const std::vector<std::string>& args) {
    std::string assets = DefaultAssetsFolder();
    bool everyMode = false;
    bool characters = false;
    bool uncovered = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (i == 0 && arg == "check") continue;
        // With no value after it, "--assets" fails this test and ends as an unknown argument.
        if (arg == "--assets" && i + 1 < args.size()) {
            assets = args[++i];
        } else if (arg.rfind("--assets=", 0) == 0) {
            // The prefix "--assets=" is 9 characters long, so "--assets=build" leaves "build".
            assets = arg.substr(9);
        } else if (arg == "--every-mode") {
            everyMode = true;
        } else if (arg == "--characters") {
            characters = true;
        } else if (arg == "--uncovered") {
            uncovered = true;
        } else {
            std::fprintf(stderr, "check: unknown argument \"%s\"\n%s", arg.c_str(), usage);
            return 2;
        }
    }
    std::error_code ec;
    // The error code overload does not throw; a path that cannot be looked at counts as no folder.
    if (!std::filesystem::is_directory(assets, ec)) {
        std::fprintf(stderr, "check: %s is not a folder\n", assets.c_str());
        return 1;
    }
    content::CheckOptions options = GameCheckOptions(assets);
    options.everyMode = everyMode;
    // With both flags given, --uncovered wins, since it narrows the same text.
    if (characters || uncovered) {
        // What tools/subset-fonts.sh cuts the fallback faces down to; nothing is checked.
        std::u32string text = content::BuildChecker(assets, options).Characters(theme::interfaceGlyphs);
        if (uncovered) {
            const engine::FontCoverage coverage(engine::FontList::ForBuild(assets, false));
            std::erase_if(text, [&](char32_t c) { return coverage.Drawable(c); });
        }
        std::printf("%s\n", engine::U32ToUtf8(text).c_str());
        return 0;
    }
    content::CheckReport report = content::BuildChecker(assets, options).Run();
    for (const auto& line : report.problems) std::printf("%s\n", line.c_str());
    for (const auto& line : report.warnings) std::printf("%s (warning)\n", line.c_str());
    // The summary goes to stderr, which leaves stdout with the findings alone.
    std::fprintf(stderr, "check: %s: %zu problem(s), %zu warning(s)\n", assets.c_str(), report.problems.size(),
                 report.warnings.size());
    // Warnings do not change the code: no problems and three warnings still give 0.
    return report.problems.empty() ? 0 : 1;
}

}  // namespace app
