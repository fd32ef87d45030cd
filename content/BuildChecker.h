#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/DataManagerSettings.h"
#include "content/LocalizationData.h"

namespace content {

// What a build check found, one line each: "file: where: what", with files named
// relative to the assets folder and where naming the category and task.
// Problems make the build unfit to ship; warnings are worth a look.
struct CheckReport {
    std::vector<std::string> problems;
    std::vector<std::string> warnings;
};

// What a check asks beyond the rules of every build.
struct CheckOptions {
    // Some category plays each of the seven modes (a build that shows them all, like the sample).
    bool everyMode = false;
    // Whether the letter board splits a word of an answer (in lower-case
    // graphemes) to lay it out; set by the game, which owns the board's layout.
    std::function<bool(const std::vector<std::string>& answer)> splitsAWord = nullptr;
    // The font size a choose-an-answer button gives a text (as it shows it,
    // upper-cased) on the screen where that is smallest, and the smallest size
    // a player reads it at; set by the game, which owns the button and measures
    // with its renderer. Without them a choice is held to maxChoiceLength characters.
    std::function<int(const std::string& shown)> choiceSize = nullptr;
    int choiceReadableSize = 0;
};

// Checks a build folder for its author before it ships: the settings, the
// content file of every configured language, unique category names and known
// modes, the pictures every task needs under Resources (task n as n.png or
// n.jpg; n_2 to n_4 too for four pictures; the category icon of the text-only
// variants), three wrong answers for the choose-an-answer mode and every
// interface text, and every sound effect the game plays (Resources/Sounds).
// Two languages must play the same categories; texts longer than their place,
// pixel stages that do not ascend, a cooldown that is not "hh:mm:ss", two
// categories with one orderNumber and records whose keys are not in the order
// the game writes them are warnings.
// Answers spelled on the letter board must fit it and have a tile for every
// character; one a player can tap but not type is worth a warning. Each picture
// found is decoded, and names become paths by the game's own rules.
class BuildChecker {
public:
    // The longest answer, in characters (gaps included), the letter board lays out on every screen.
    static constexpr size_t maxAnswerLength = 40;
    // The longest answer a choose-an-answer button shows readably, in
    // characters, when the check cannot measure it: two lines of Latin capitals
    // at the size a player reads on the smallest screen.
    static constexpr size_t maxChoiceLength = 32;

    explicit BuildChecker(std::string assetsDir, CheckOptions options = {});

    CheckReport Run();
    // Every character the build's texts show, in every language, upper-cased as
    // its tiles and titles show them, with extra (the game's own glyphs) and
    // printable ASCII: what the fallback faces are cut down to.
    std::u32string Characters(const std::string& extra);

private:
    using Contents = std::vector<std::pair<std::string, LocalizationData>>;

    std::string assetsDir;
    CheckOptions options;
    DataManagerSettings settings;
    CheckReport report;
    // Pictures already looked for, so two languages sharing a category report a gap once.
    std::set<std::string> checkedPictures;
    // The language whose content file is being checked.
    std::string checkedLanguage;

    void CheckSettings();
    // The promotion framework's address, limits, links and the four promotions.
    void CheckPromotion();
    // The four grids of the pixel mode, coarse to fine.
    void CheckPixelStages();
    // The rewarded-coins cooldown, "hh:mm:ss".
    void CheckAdsDelay();
    // The content of a language, when its file parses.
    std::optional<LocalizationData> CheckLanguage(const std::string& language);
    // Every record's keys in the order the game writes them, with the line of the first one out of place.
    void CheckKeyOrder(const std::string& file, std::string_view text, const LocalizationData& data);
    void CheckCategories(const std::string& file, const LocalizationData& data);
    void CheckTask(const std::string& file, const TasksDictionary& category, size_t n);
    // An answer of a letter-board mode: every character has a tile, and the board can hold them all.
    void CheckSpelling(const std::string& file, const std::string& where, const std::vector<std::string>& answer);
    void CheckTexts(const std::string& file, const LocalizationData& data);
    // Each interface text fits the place it is shown in.
    void CheckTextLengths(const std::string& file, const LocalizationData& data);
    void CheckGroups(const std::string& file, const LocalizationData& data);
    // The other languages play the categories of the first, with the same modes, order and tasks.
    void CheckLanguagesAgree(const Contents& contents);
    void CheckEveryMode(const Contents& contents);
    void CheckSounds();
    // Every face of the font list can be read, and some face draws every
    // character of every text, as written and upper-cased.
    void CheckFonts(const Contents& contents);
    // The filler letters are letters of the scripts the language's answers are written in.
    void CheckFillerLetters(const std::string& file, const LocalizationData& data);
    // Reports resource (a path under Resources, no extension) when no picture
    // file has it, and decodes the file it finds, reporting why it cannot be read.
    void NeedPicture(const std::string& file, const std::string& where, const std::string& resource,
                     const std::string& what, bool isProblem = true);
    // The picture file of a normalised resource path ("Resources/cats/1.png"), empty when there is none.
    std::string PictureFile(const std::string& normalized) const;

    void Problem(const std::string& file, const std::string& where, const std::string& what);
    void Warning(const std::string& file, const std::string& where, const std::string& what);
};

}  // namespace content
