/*
 * Plays a build without a screen, category by category, and turns the result into an exit status.
 * RunAutoplay parses the arguments, boots the game, lets Categories choose the language and the
 * order, and has Play drive an AutoplayPlayer. Trouble on the way is thrown as AutoplayFailure and
 * still leads to the final tally. That tally comes from the saved progress, not from Play's own
 * count, less what the build checker finds wrong. The game has to stay up until the tally is
 * finished, because progress is read from the data object.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <ostream>
#include <sstream>

#include <unistd.h>

#include "app/AutoplayPlayer.h"
#include "app/Boot.h"
#include "app/CheckCommand.h"
#include "app/PromoScene.h"
#include "app/Options.h"
#include "content/BuildChecker.h"
#include "content/DataManager.h"
#include "content/GameType.h"
#include "content/Language.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/AdNetwork.h"
#include "engine/ui/Button.h"
#include "level/UIManager.h"
#include "ui/DirectoryPopup.h"

namespace app {

namespace {

using content::DataManager;
using content::GameType;

// An empty language skips the check against the build's list, and an empty category stands for all
// of them.
struct Arguments {
    Options options;
    std::string language;
    std::string category;
    // Warnings in the log fail the run too.
    bool strict = false;
};

std::optional<Arguments> Parse(const std::vector<std::string>& args, std::string& error) {
    Arguments a;
    // No argument changes these two, so every run is headless and starts from the same seed.
    a.options.headless = true;
    a.options.seed = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = args[i] + " needs a value";
                return false;
            }
            // Stepping i here consumes the value, so the loop does not read it as an option.
            // Whatever follows is taken: --category --strict asks for a category named --strict.
            out = args[++i];
            return true;
        };
        if (args[i] == "--assets") {
            if (!value(a.options.assetsDir)) return std::nullopt;
        } else if (args[i] == "--data-dir") {
            if (!value(a.options.dataDir)) return std::nullopt;
        } else if (args[i] == "--language") {
            if (!value(a.language)) return std::nullopt;
        } else if (args[i] == "--category") {
            if (!value(a.category)) return std::nullopt;
        } else if (args[i] == "--strict") {
            a.strict = true;
        } else {
            error = "unknown option " + args[i];
            return std::nullopt;
        }
    }
    return a;
}

}  // namespace

// Walks the wanted letters in order and takes the first free tile for each from the screen's pool.
// The result is either a full spelling or empty; there is no partial one, and an empty word gives
// an empty result as well.
level::Letters PoolTilesSpelling(const level::UIManager& screen, const level::Graphemes& letters) {
    level::Letters tiles;
    for (const level::Grapheme& wanted : letters) {
        level::Letter* found = nullptr;
        for (const auto& ref : screen.letterList) {
            level::Letter* letter = ref;
            auto* button = letter ? letter->GetComponent<engine::Button>() : nullptr;
            if (!button || !button->interactable || letter->identity != wanted) continue;
            // A tile serves one letter only, so a word with two equal letters needs two tiles of
            // that identity.
            if (std::any_of(tiles.begin(), tiles.end(), [letter](level::Letter* t) { return t == letter; })) continue;
            found = letter;
            break;
        }
        if (!found) return {};
        tiles.emplace_back(found);
    }
    return tiles;
}

namespace {

struct Progress {
    int solved = 0;
    int total = 0;
};

// Reads the save through the data object, which must exist. currentLevel is the task to play next,
// counted from 1: at 4 of 10, three are solved, and at 11 all ten. The clamp holds the count
// inside the category when the saved level lies outside it, and no save means none solved.
Progress ProgressOf(const std::string& name) {
    content::CurrentTask task = DataManager::Instance()->GetData(name);
    Progress p;
    p.total = task.dirLength;
    p.solved = task.savedData ? std::clamp(task.savedData->currentLevel - 1, 0, p.total) : 0;
    return p;
}

// Why each category that is not finished stayed so, by name.
using Reasons = std::map<std::string, std::string>;

// Plays the build; returns the number of tasks solved in this run.
int Play(AutoplayPlayer& player, const Arguments& a, const std::vector<content::TasksDictionary>& ordered, Reasons& reasons,
         std::ostream& out) {
    DataManager* data = DataManager::Instance();
    int solvedTotal = 0;
    // Marks the categories that are settled, whether played, complete or unreachable. A locked one
    // is not marked and so gets another look on the next pass.
    std::map<std::string, bool> reported;
    // Finishing one category can unlock another, so passes over the list repeat until one of them
    // finishes nothing.
    for (bool progress = true; progress;) {
        progress = false;
        for (const auto& category : ordered) {
            const std::string& name = category.name;
            if ((!a.category.empty() && name != a.category) || reported[name]) continue;
            ui::DirectoryPopup& browser = player.OpenBrowser();
            Progress before = ProgressOf(name);
            if (browser.CheckIsLocked(name)) continue;
            reported[name] = true;
            if (before.solved >= before.total) {
                out << name << ": already completed (" << before.solved << "/" << before.total << ")\n";
                continue;
            }
            const int coinsBefore = data->GetCoinsCount();
            const auto start = std::chrono::steady_clock::now();
            if (std::optional<std::string> unreachable = player.OpenCategory(browser, name)) {
                out << name << ": " << *unreachable << "\n";
                reasons[name] = *unreachable;
                continue;
            }
            // Set in advance: if playing throws, this reason stays in the map for the final
            // report, and it is erased once the category is complete.
            reasons[name] = "the run stopped in it";
            const int chancesBefore = player.chancesUsed;
            ControlsUsed used;
            // Play resumes at the first unsolved task: with 3 solved it starts at 4.
            for (int task = before.solved + 1; task <= before.total; ++task) {
                if (category.gameType == GameType::ChoseAnAnswer)
                    player.ChooseAnswer(name, task, task);
                else
                    player.SolveTask(name, task, used);
            }
            player.WaitForMenu();
            Progress after = ProgressOf(name);
            // The saved progress has to confirm the play; a task whose success was not recorded
            // ends the run here.
            if (after.solved != after.total)
                throw AutoplayFailure{name + " ended at " + std::to_string(after.solved) + "/" + std::to_string(after.total)};
            reasons.erase(name);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const int solved = after.solved - before.solved;
            solvedTotal += solved;
            std::ostringstream line;
            line.setf(std::ios::fixed);
            line.precision(2);
            line << name << ": " << solved << " tasks solved (" << after.solved << "/" << after.total << "), coins "
                 << coinsBefore << " -> " << data->GetCoinsCount() << used.Describe() << ", " << seconds << " s";
            if (player.chancesUsed > chancesBefore) line << ", second chance used " << player.chancesUsed - chancesBefore << " times";
            line << "\n";
            out << line.str();
            progress = true;
        }
    }
    // Whatever is still unmarked was found locked in the last pass, which finished nothing that
    // could open it.
    for (const auto& category : ordered)
        if ((a.category.empty() || category.name == a.category) && !reported[category.name]) {
            out << category.name << ": locked\n";
            reasons[category.name] = "locked: the categories open before it are not all finished";
        }
    if (!a.category.empty() && !reported[a.category]) throw AutoplayFailure{"category " + a.category + " is locked"};
    return solvedTotal;
}

// The build's categories in the order the browser shows them, after the
// language asked for is loaded.
std::vector<content::TasksDictionary> Categories(AutoplayPlayer& player, const Arguments& a) {
    DataManager* data = DataManager::Instance();
    if (!data) throw AutoplayFailure{"no data object in the start scene"};
    if (!a.language.empty() &&
        std::find(data->Languages.begin(), data->Languages.end(), a.language) == data->Languages.end())
        throw AutoplayFailure{"language " + a.language + " is not one of the build's languages"};
    player.ChooseLanguage(a.language);
    player.ConfirmConsent();
    player.TakeDailyGift();
    // A copy is sorted, so the data object's own order stays; equal order numbers keep their place
    // in it.
    std::vector<content::TasksDictionary> ordered = data->levelsData;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& x, const auto& y) { return x.orderNumber < y.orderNumber; });
    if (!a.category.empty() &&
        std::none_of(ordered.begin(), ordered.end(), [&](const auto& c) { return c.name == a.category; }))
        throw AutoplayFailure{"no category named " + a.category};
    return ordered;
}

// Each distinct warning of the run once, with how often it came.
std::vector<std::string> Warnings(const engine::LogCapture& logs) {
    std::vector<std::string> order;
    std::map<std::string, int> counts;
    // The count is raised last in the condition, so entries of other kinds are not counted, and a
    // text enters order at its first appearance. Three equal warnings give one line ending in (3
    // times).
    for (const auto& entry : logs.Entries())
        if (entry.level == engine::Log::Level::Warning && !IsAdNotice(entry.text) && counts[entry.text]++ == 0)
            order.push_back(entry.text);
    std::vector<std::string> lines;
    for (const auto& text : order)
        lines.push_back(counts[text] > 1 ? text + " (" + std::to_string(counts[text]) + " times)" : text);
    return lines;
}

// A crash still ends the run with its reason and the failure status.
void OnCrash(int signal) {
    // A signal handler may call only async-signal-safe functions, so this uses write and _exit on
    // ready bytes, without streams or allocation.
    static const char text[] = "picture-quiz autoplay: FAILED: crash (signal ";
    // Two digits and no terminator: signal 11 gives 11 and signal 6 gives 06.
    char number[4] = {static_cast<char>('0' + signal / 10 % 10), static_cast<char>('0' + signal % 10), ')', '\n'};
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
    (void)!write(STDERR_FILENO, number, sizeof number);
    _exit(1);
}

}  // namespace

namespace {

// Prints what check finds wrong with the played language's tasks (and the
// build's fonts) as not solved; returns how many tasks and fonts that is.
int CheckedProblems(const Arguments& a, const std::vector<content::TasksDictionary>& ordered, std::ostream& out) {
    const std::string file = "StreamingAssets/" + content::Language::Current() + ".json";
    const content::CheckReport report = content::BuildChecker(engine::Paths::dataPath(), GameCheckOptions(engine::Paths::dataPath())).Run();
    std::set<std::string> tasks;
    int fonts = 0;
    for (const std::string& line : report.problems) {
        // A usable line has the form file: where: problem. With where as Animals, task 3, the
        // category is Animals and the number 3.
        const std::size_t fileEnd = line.find(": ");
        const std::size_t whereEnd = fileEnd == std::string::npos ? fileEnd : line.find(": ", fileEnd + 2);
        if (whereEnd == std::string::npos) continue;
        const std::string where = line.substr(fileEnd + 2, whereEnd - fileEnd - 2);
        if (where == "(font)") {
            out << "not solved: the build: " << line << "\n";
            ++fonts;
            continue;
        }
        // The last match is used, so a category name may itself contain this text.
        const std::size_t task = where.rfind(", task ");
        if (line.substr(0, fileEnd) != file || task == std::string::npos) continue;
        const std::string category = where.substr(0, task);
        const bool played = std::any_of(ordered.begin(), ordered.end(), [&](const content::TasksDictionary& c) {
            return c.name == category && (a.category.empty() || a.category == category);
        });
        // A task the run did not solve is reported with the run's own reason already.
        const int number = std::atoi(where.c_str() + task + 7);
        // played is tested first, so ProgressOf is not called for a category outside this run, nor
        // at all when the list is empty because there is no data object. atoi gives 0 for a
        // missing number, which is skipped.
        if (!played || number < 1 || ProgressOf(category).solved < number) continue;
        out << "not solved: " << where << ": " << line.substr(whereEnd + 2) << " (as check reports)\n";
        // Being a set, it counts a task with two problems once, though both lines are printed.
        tasks.insert(where);
    }
    return static_cast<int>(tasks.size()) + fonts;
}

}  // namespace

int RunAutoplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<Arguments> a = Parse(args, error);
    if (!a) {
        err << "picture-quiz autoplay: " << error << "\n";
        // 2 means the arguments were wrong; a failed boot or run gives 1.
        return 2;
    }
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(signal, OnCrash);
    // The capture starts before the boot, since stderr is muted next and a failed boot prints its
    // messages from here.
    engine::LogCapture logs;
    engine::Log::SetStderr(false);
    // The cross-promotion framework stays out: no store links, no panels over the menu.
    SetPromotionFrameworkEnabled(false);
    if (!Boot(a->options, nullptr, &error)) {
        SetPromotionFrameworkEnabled(true);
        engine::Log::SetStderr(true);
        err << "picture-quiz autoplay: " << error << "\n";
        for (const auto& e : logs.Entries()) err << e.text << "\n";
        return 1;
    }
    bool failed = false;
    const auto start = std::chrono::steady_clock::now();
    std::vector<content::TasksDictionary> ordered;
    Reasons reasons;
    try {
        AutoplayPlayer player(logs);
        // ordered lives outside the try block, so a failure while playing still leaves the list
        // for the tally; a failure in Categories leaves it empty.
        ordered = Categories(player, *a);
        const int solved = Play(player, *a, ordered, reasons, out);
        if (engine::DesktopAdNetwork* network = DesktopAds()) {
            out << "ads shown: banner " << network->Shown(engine::AdKind::Banner) << ", interstitial "
                << network->Shown(engine::AdKind::Interstitial) << ", rewarded "
                << network->Shown(engine::AdKind::Rewarded);
            if (player.coinsFromVideo != 0) out << "; coins from the rewarded-coins button " << player.coinsFromVideo;
            out << "\n";
        }
        if (player.giftDay != 0)
            out << "daily gift: day " << player.giftDay << " of the streak, " << player.coinsFromGift << " coins\n";
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(1);
        line << "autoplay: " << solved << " levels in " << seconds << " s, "
             << (seconds > 0 ? static_cast<double>(solved) / seconds : 0.0) << " levels per second, coins "
             << DataManager::Instance()->GetCoinsCount() << "\n";
        out << line.str();
    } catch (const AutoplayFailure& f) {
        // Flushing out first keeps the results ahead of the failure when both go to one terminal.
        out.flush();
        err << "picture-quiz autoplay: FAILED: " << f.reason << "\n";
        err.flush();
        failed = true;
    }

    // The gate: every task of the build (or of the category asked for) solved.
    int solvedTasks = 0;
    int allTasks = 0;
    for (const auto& category : ordered) {
        if (!a->category.empty() && category.name != a->category) continue;
        // Tasks solved in earlier runs with the same saves count too, as the totals come from the
        // saved progress.
        const Progress p = ProgressOf(category.name);
        solvedTasks += p.solved;
        allTasks += p.total;
        if (p.solved >= p.total) continue;
        auto why = reasons.find(category.name);
        out << "not solved: " << category.name << ": " << p.total - p.solved << " of " << p.total << " tasks, "
            << (why != reasons.end() ? why->second : std::string("the run stopped before it")) << "\n";
    }
    // The gate agrees with check: a task it calls a problem is not solved, with
    // its reason, and so is the build when a face of its font list is broken.
    const int refused = CheckedProblems(*a, ordered, out);
    // refused may include fonts, which are not tasks, so the subtraction is held at 0.
    solvedTasks -= std::min(solvedTasks, refused);
    for (const auto& entry : logs.Entries())
        if (entry.level == engine::Log::Level::Error && IsDataFolderFault(entry.text))
            out << "data folder: " << entry.text << "\n";
    const std::vector<std::string> warnings = Warnings(logs);
    for (const auto& warning : warnings) out << "warning: " << warning << "\n";
    if (a->strict && !warnings.empty()) out << "strict: " << warnings.size() << " warning(s) fail the run\n";
    out << "autoplay: " << solvedTasks << " of " << allTasks << " tasks solved\n";
    out.flush();
    // Comes after the last use of progress and language, both read from the running game.
    Shutdown();
    SetPromotionFrameworkEnabled(true);
    engine::Log::SetStderr(true);
    // An empty list would pass as 0 of 0, so it is refused on its own, and so is a broken font
    // when there are no solved tasks to subtract it from.
    const bool complete = !failed && !ordered.empty() && solvedTasks == allTasks && refused == 0;
    return complete && !(a->strict && !warnings.empty()) ? 0 : 1;
}

}  // namespace app
