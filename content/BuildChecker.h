#pragma once

#include <set>
#include <string>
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

// Checks a build folder for its author before it ships: the settings, the
// content file of every configured language, unique category names and known
// modes, the pictures every task needs under Resources (task n as n.png or
// n.jpg; n_2 to n_4 too for four pictures; the category icon of the text-only
// variants), three wrong answers for the choose-an-answer mode and every
// interface text, and every sound effect the game plays (Resources/Sounds).
// Answers spelled on the letter board must fit it and have a tile for every
// character; one a player can tap but not type is worth a warning. Each picture
// found is decoded, and names become paths by the game's own rules.
class BuildChecker {
public:
    // The longest answer, in characters (gaps included), the letter board lays out on every screen.
    static constexpr size_t maxAnswerLength = 40;

    explicit BuildChecker(std::string assetsDir);

    CheckReport Run();

private:
    std::string assetsDir;
    DataManagerSettings settings;
    CheckReport report;
    // Pictures already looked for, so two languages sharing a category report a gap once.
    std::set<std::string> checkedPictures;

    void CheckSettings();
    // The promotion framework's address, limits, links and the four promotions.
    void CheckPromotion();
    void CheckLanguage(const std::string& language);
    void CheckCategories(const std::string& file, const LocalizationData& data);
    void CheckTask(const std::string& file, const TasksDictionary& category, size_t n);
    // An answer of a letter-board mode: every character has a tile, and the board can hold them all.
    void CheckSpelling(const std::string& file, const std::string& where, const std::vector<std::string>& answer);
    void CheckTexts(const std::string& file, const LocalizationData& data);
    void CheckGroups(const std::string& file, const LocalizationData& data);
    void CheckSounds();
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
