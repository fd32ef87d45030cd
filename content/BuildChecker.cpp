#include "content/BuildChecker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "content/ContentFile.h"
#include "content/Graphemes.h"
#include "content/SettingsLoader.h"
#include "engine/core/Utf8.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"

namespace content {

namespace {

namespace fs = std::filesystem;

bool IsGap(const std::string& g) { return g == " " || g == "_"; }

// "U+0069 U+0307": the code points of a piece of text, for characters an author cannot see.
std::string CodePointNames(const std::string& text) {
    std::string out;
    char buffer[16];
    for (char32_t c : engine::Utf8ToU32(text)) {
        std::snprintf(buffer, sizeof buffer, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
        out += buffer;
    }
    return out;
}

bool IsTextOnly(const DataManagerSettings& s, GameType type) {
    return (type == GameType::ChoseAnAnswer && s.withoutImage) || (type == GameType::ImageText && s.onlyText);
}

}  // namespace

BuildChecker::BuildChecker(std::string assetsDir_) : assetsDir(std::move(assetsDir_)) {}

CheckReport BuildChecker::Run() {
    report = {};
    checkedPictures.clear();
    CheckSettings();
    std::vector<std::string> languages = settings.Languages;
    if (languages.empty()) {
        Warning("settings.json", "Languages", "no language configured, the game loads \"english\"");
        languages = {"english"};
    }
    for (const auto& language : languages) {
        if (engine::Paths::IsPlainName(language)) CheckLanguage(language);
        else Problem("settings.json", "Languages", "\"" + language + "\" is not a plain file name; the game ignores it");
    }
    CheckSounds();
    return report;
}

void BuildChecker::Problem(const std::string& file, const std::string& where, const std::string& what) {
    report.problems.push_back(file + ": " + where + ": " + what);
}

void BuildChecker::Warning(const std::string& file, const std::string& where, const std::string& what) {
    report.warnings.push_back(file + ": " + where + ": " + what);
}

void BuildChecker::CheckSettings() {
    settings = {};
    SettingsReport read = SettingsLoader::LoadFile((fs::path(assetsDir) / "settings.json").string(),
                                                   "settings.json", settings, true);
    if (read.missing) {
        Problem("settings.json", "(file)", "missing");
        return;
    }
    report.problems.insert(report.problems.end(), read.errors.begin(), read.errors.end());
    report.problems.insert(report.problems.end(), read.outOfRange.begin(), read.outOfRange.end());
    report.warnings.insert(report.warnings.end(), read.warnings.begin(), read.warnings.end());
    if (settings.withoutImage)
        NeedPicture("settings.json", "backgroundIfWithoutImage", settings.backgroundIfWithoutImage, "picture");
    if (settings.onlyText)
        NeedPicture("settings.json", "backgroundIfOnlyText", settings.backgroundIfOnlyText, "picture");
    NeedPicture("settings.json", "pen", settings.pen, "texture");
    if (settings.colors.empty()) Problem("settings.json", "colors", "no colour for the task screen");
    CheckPromotion();
}

void BuildChecker::CheckPromotion() {
    auto web = [](const std::string& link) { return link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0; };
    if (!settings.moreGamesTxtFileUrl.empty() && !web(settings.moreGamesTxtFileUrl))
        Problem("settings.json", "moreGamesTxtFileUrl", "only http and https addresses are requested");
    const std::pair<const char*, int32_t> limits[] = {{"promoListMaxBytes", settings.promoListMaxBytes},
                                                      {"promoPictureMaxBytes", settings.promoPictureMaxBytes},
                                                      {"promoMaxRecords", settings.promoMaxRecords},
                                                      {"promoRequestTimeoutSeconds", settings.promoRequestTimeoutSeconds}};
    for (const auto& [name, value] : limits)
        if (value <= 0) Problem("settings.json", name, "must be above 0");
    for (const auto& [name, link] : {std::pair<const char*, const std::string&>{"facebookUrl", settings.facebookUrl},
                                     {"instagramUrl", settings.instagramUrl},
                                     {"moreGamesUrl", settings.moreGamesUrl}})
        if (!link.empty() && !web(link)) Warning("settings.json", name, "not an http or https link: it will not open");
    const size_t names = settings.listOfGameNames.size();
    if (settings.listOfGameLinks.size() != names || settings.listOfGameSprites.size() != names) {
        Problem("settings.json", "listOfGameNames", "listOfGameNames, listOfGameLinks and listOfGameSprites differ in length");
        return;
    }
    if (names > 0 && names < 4)
        Warning("settings.json", "listOfGameNames",
                "the menu shows promotions 1 to 4 on its 5th, 9th, 13th and 17th start; only " + std::to_string(names) +
                    " set");
    for (size_t i = 0; i < names; ++i) {
        const std::string where = "listOfGameSprites " + std::to_string(i + 1);
        if (!settings.listOfGameSprites[i].empty()) NeedPicture("settings.json", where, settings.listOfGameSprites[i], "picture");
        if (!web(settings.listOfGameLinks[i]))
            Warning("settings.json", "listOfGameLinks " + std::to_string(i + 1), "not an http or https link: it will not open");
    }
}

void BuildChecker::CheckLanguage(const std::string& language) {
    std::string file = "StreamingAssets/" + language + ".json";
    std::string text;
    if (!engine::AtomicFile::Read((fs::path(assetsDir) / file).string(), text)) {
        Problem(file, "(file)", "missing or unreadable content file of a configured language");
        return;
    }
    ContentReport read;
    auto data = ContentFile::Parse(text, file, read);
    report.problems.insert(report.problems.end(), read.errors.begin(), read.errors.end());
    report.warnings.insert(report.warnings.end(), read.warnings.begin(), read.warnings.end());
    NeedPicture("settings.json", "Languages", language, "flag picture", false);
    if (!data) return;
    CheckCategories(file, *data);
    CheckTexts(file, *data);
    CheckGroups(file, *data);
    if (data->randomLetters.empty()) Warning(file, "randomLetters", "no filler letters for the letter pool");
}

void BuildChecker::CheckCategories(const std::string& file, const LocalizationData& data) {
    if (data.tasksData.empty()) Problem(file, "tasksData", "no categories");
    std::map<std::string, int> seen;
    for (size_t i = 0; i < data.tasksData.size(); ++i) {
        const TasksDictionary& category = data.tasksData[i];
        std::string where = category.name.empty() || !engine::IsValidUtf8(category.name)
                                ? "tasksData[" + std::to_string(i) + "]"
                                : category.name;
        if (category.name.empty()) {
            Problem(file, where, "category without a name");
            continue;
        }
        if (!engine::IsValidUtf8(category.name)) {
            Problem(file, where, "name is not valid UTF-8");
            continue;
        }
        if (!engine::IsValidUtf8(category.localizedName)) Problem(file, where, "localizedName is not valid UTF-8");
        if (++seen[category.name] == 2) Problem(file, where, "category name used more than once");
        if (seen[category.name] > 1) continue;
        // The pictures are read from Resources/<name>/, through the game's own path rule.
        std::string folder = engine::Resources::Normalize(category.name);
        if (folder.empty()) {
            Problem(file, where, "category name leaves the Resources folder; the game loads no picture of it");
            continue;
        }
        if (folder != category.name)
            Warning(file, where, "category name is read as the folder Resources/" + folder);
        auto type = static_cast<int32_t>(category.gameType);
        if (!IsGameType(type)) {
            Problem(file, where, "gameType " + std::to_string(type) + " is not a game mode (0 to 6)");
            continue;
        }
        if (category.Levels.empty()) Problem(file, where, "no tasks");
        if (IsTextOnly(settings, category.gameType))
            NeedPicture(file, where, category.name + "/icon", "icon picture");
        for (size_t n = 1; n <= category.Levels.size(); ++n) CheckTask(file, category, n);
    }
}

void BuildChecker::CheckTask(const std::string& file, const TasksDictionary& category, size_t n) {
    const TaskExample& task = category.Levels[n - 1];
    std::string where = category.name + ", task " + std::to_string(n);
    const std::vector<std::string> answer = SplitGraphemes(task.rightAnswer);
    if (std::all_of(answer.begin(), answer.end(), IsGap)) Problem(file, where, "rightAnswer is empty");
    if (category.gameType != GameType::ChoseAnAnswer) CheckSpelling(file, where, answer);
    if (task.number != static_cast<int32_t>(n))
        Warning(file, where,
                "number is " + std::to_string(task.number) + ", the task is played as " + std::to_string(n));
    if (category.gameType == GameType::ChoseAnAnswer) {
        // The answer box has four buttons: the right answer and three wrong ones.
        size_t filled = 0;
        for (const auto& wrong : task.wrongAnswers) filled += wrong.empty() ? 0 : 1;
        if (filled != task.wrongAnswers.size())
            Warning(file, where, std::to_string(task.wrongAnswers.size() - filled) + " empty wrong answer(s), left out");
        if (filled < 3)
            Warning(file, where, "expected three wrong answers, found " + std::to_string(filled) + ": " +
                                     std::to_string(3 - filled) + " of the four answer buttons stay hidden");
        else if (filled > 3)
            Warning(file, where, "expected three wrong answers, found " + std::to_string(filled) + ": " +
                                     std::to_string(filled - 3) + " are left out at random");
    }
    if (category.gameType == GameType::ImageText && task.imageText.empty())
        Warning(file, where, "imageText is empty");
    std::string picture = category.name + "/" + std::to_string(n);
    NeedPicture(file, where, picture, "picture");
    if (category.gameType == GameType::FourImages)
        for (int k = 2; k <= 4; ++k) NeedPicture(file, where, picture + "_" + std::to_string(k), "picture");
}

void BuildChecker::CheckSpelling(const std::string& file, const std::string& where,
                                 const std::vector<std::string>& answer) {
    if (answer.size() > maxAnswerLength)
        Problem(file, where, "rightAnswer has " + std::to_string(answer.size()) + " characters, more than the " +
                                 std::to_string(maxAnswerLength) + " the letter board shows");
    for (const std::string& g : answer) {
        if (IsGap(g)) continue;
        if (!HasTileForm(g)) {
            Problem(file, where, "rightAnswer has a character no letter tile can show (" + CodePointNames(g) + ")");
            continue;
        }
        // Most devices lower-case with the root rules; a letter that gains a
        // mark on the way can be tapped but not typed.
        std::string lower;
        for (const auto& piece : LowerGraphemes(g, "")) lower += piece;
        if (CodePoints(lower) > CodePoints(g))
            Warning(file, where, "\"" + g + "\" is \"" + lower + "\" (" + CodePointNames(lower) +
                                     ") in lower case, which a phone keyboard cannot type; tapping its tile works");
    }
}

void BuildChecker::CheckTexts(const std::string& file, const LocalizationData& data) {
    std::vector<std::string> repeats;
    auto texts = ContentFile::TextMap(data.gameItems, file, repeats);
    report.warnings.insert(report.warnings.end(), repeats.begin(), repeats.end());
    for (int32_t key = 0; key < elementTypeCount; ++key) {
        if (!IsElementType(key)) continue;
        auto element = static_cast<ElementType>(key);
        if (!texts.count(element))
            Problem(file, "gameItems", "text " + std::to_string(key) + " (" + std::string(ElementTypeName(element)) +
                                           ") missing");
    }
    for (const GameText& own : gameTexts)
        if (!texts.count(own.key))
            Warning(file, "gameItems", "text " + std::to_string(static_cast<int32_t>(own.key)) + " (" +
                                           std::string(own.name) + ") missing; the English wording is shown");
    for (const auto& [key, text] : texts) {
        auto number = static_cast<int32_t>(key);
        if (!IsElementType(number) && !FindGameText(key))
            Warning(file, "gameItems", "key " + std::to_string(number) + " is not an interface text");
    }
}

void BuildChecker::CheckGroups(const std::string& file, const LocalizationData& data) {
    if (!settings.enableSubcategories) return;
    std::set<std::string> names;
    for (const auto& category : data.tasksData) names.insert(category.name);
    std::set<std::string> titles;
    for (size_t i = 0; i < data.subCategories.size(); ++i) {
        const auto& group = data.subCategories[i];
        if (!engine::IsValidUtf8(group.localizedTitle)) {
            Problem(file, "subCategories[" + std::to_string(i) + "]", "localizedTitle is not valid UTF-8");
            continue;
        }
        std::string where = "subCategories \"" + group.localizedTitle + "\"";
        if (!titles.insert(group.localizedTitle).second) Problem(file, where, "group title used more than once");
        for (const auto& name : group.subcategories)
            if (!names.count(name)) Problem(file, where, "category \"" + name + "\" is not in tasksData");
        NeedPicture(file, where, group.iconName, "icon picture", false);
    }
}

void BuildChecker::CheckSounds() {
    // The effects the game asks for by name; the sound player loads them from Resources/Sounds.
    static const char* const effects[] = {"blup", "coins", "delete", "error", "finish", "loose",
                                          "firework", "rain", "menus", "miss", "shot", "startAim",
                                          "pixelate", "start", "trill", "wrong"};
    fs::path folder = fs::path(assetsDir) / "Resources" / "Sounds";
    for (const char* effect : effects) {
        std::error_code ec;
        bool found = false;
        for (const char* extension : {".wav", ".ogg", ".mp3"})
            found = found || fs::is_regular_file(folder / (std::string(effect) + extension), ec);
        if (!found)
            Problem("Resources/Sounds", effect, "sound Resources/Sounds/" + std::string(effect) + ".wav (or .ogg) missing");
    }
}

std::string BuildChecker::PictureFile(const std::string& normalized) const {
    std::error_code ec;
    for (const char* extension : {".png", ".jpg", ".jpeg"}) {
        std::string file = "Resources/" + normalized + extension;
        if (fs::is_regular_file(engine::Paths::Join(assetsDir, file), ec)) return file;
    }
    return {};
}

void BuildChecker::NeedPicture(const std::string& file, const std::string& where, const std::string& resource,
                               const std::string& what, bool isProblem) {
    if (resource.empty() || !checkedPictures.insert(resource).second) return;
    auto report = [&](const std::string& line) {
        if (isProblem) Problem(file, where, line);
        else Warning(file, where, line);
    };
    // The same rule as the game's loader, so a path it would refuse is reported here.
    std::string normalized = engine::Resources::Normalize(resource);
    if (normalized.empty()) return report(what + " \"" + resource + "\" leaves the Resources folder");
    std::string found = PictureFile(normalized);
    if (found.empty()) return report(what + " Resources/" + normalized + ".png (or .jpg) missing");
    // Every picture is decoded as the game would, so a bad one is found before a player meets it.
    std::string bytes;
    std::string why;
    engine::Texture2D picture;
    if (!engine::AtomicFile::Read(engine::Paths::Join(assetsDir, found), bytes, &why) || !picture.LoadImage(bytes, &why))
        Problem(file, where, what + " " + found + ": " + why);
}

}  // namespace content
