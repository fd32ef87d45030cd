/*
 * Checks the content of a build folder before it ships: settings.json, one content file per
 * configured language, pictures, sounds and fonts. Run reads the settings first, because the later
 * checks depend on them, then parses and checks each language on its own, and last compares the
 * parsed languages with each other and with the fonts. Findings collect as text lines in the
 * shared report, split into problems and warnings, while checkedPictures keeps a picture from
 * being examined twice. Characters takes the same settings and content files but gathers the
 * characters they use instead of judging them. KeyOrder is a separate pass over the raw JSON,
 * since the parsed data no longer knows the order of its keys.
 */
#include "content/BuildChecker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include <simdjson.h>

#include <unicode/uscript.h>

#include "content/ContentFile.h"
#include "content/ContentTexts.h"
#include "content/Graphemes.h"
#include "content/Language.h"
#include "content/UpperCase.h"
#include "content/SettingsLoader.h"
#include "engine/backend/FontList.h"
#include "engine/core/Utf8.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"

namespace content {

namespace {

namespace fs = std::filesystem;

// Compares whole graphemes, so it expects a piece from SplitGraphemes and not a full answer. Both
// the space and the underscore count as places without a letter.
bool IsGap(const std::string& g) { return g == " " || g == "_"; }

// "U+0069 U+0307": the code points of a piece of text, for characters an author cannot see.
std::string CodePointNames(const std::string& text) {
    std::string out;
    // The longest piece is a space, "U+" and eight hex digits, which with the closing zero takes
    // 12 of the 16 bytes.
    char buffer[16];
    for (char32_t c : engine::Utf8ToU32(text)) {
        std::snprintf(buffer, sizeof buffer, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
        out += buffer;
    }
    return out;
}

// Each of the two modes has its own switch in the settings, and other modes are never text-only.
// CheckCategories uses the result to decide whether a category must bring an icon picture.
bool IsTextOnly(const DataManagerSettings& s, GameType type) {
    return (type == GameType::ChoseAnAnswer && s.withoutImage) || (type == GameType::ImageText && s.onlyText);
}

// How many characters the place of an interface text holds: the texts of
// dialogs and panels wrap over several lines, a tutorial pointer's bubble holds
// two short ones, and the rest sit on a button or a heading of one line.
size_t TextRoom(ElementType key) {
    // The numbers are compared with a count of graphemes in CheckTextLengths. A key not listed
    // here falls to the 24 of a single line, so a new dialog text needs a case of its own or its
    // longer wording is warned about.
    switch (key) {
        case ElementType::about_text:
        case ElementType::rate_text:
        case ElementType::ads_dialog:
        case ElementType::want_to_load:
        case ElementType::gdpr_dialog1:
        case ElementType::gdpr_dialog2:
        case ElementType::sharing_text:
        case ElementType::words_text:
        case ElementType::stacks_text:
        case ElementType::generalquiz_text:
        case ElementType::merch_text:
        case ElementType::insta_text:
        case ElementType::reset_progress_text: return 200;
        case ElementType::education_hints:
        case ElementType::education_clear:
        case ElementType::education_erasure:
        case ElementType::education_pixelate_button:
        case ElementType::education_pixelate_image:
        case ElementType::education_aim_button:
        case ElementType::education_aim_image:
        case ElementType::education_description:
        case ElementType::education_bet: return 48;
        default: return 24;
    }
}

// "hh:mm:ss" with hours 00-23 and minutes and seconds 00-59.
bool IsClockSpan(const std::string& text) {
    // The length is tested first, which makes the fixed positions below valid to read. A
    // single-digit hour such as "1:00:00" already fails here.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        // Each part starts three characters after the one before: for "00:00:10" the third round
        // reads positions 6 and 7 and gives 1 * 10 + 0 = 10.
        char tens = text[i * 3];
        char ones = text[i * 3 + 1];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return false;
        parts[i] = (tens - '0') * 10 + (ones - '0');
    }
    return parts[0] < 24 && parts[1] < 60 && parts[2] < 60;
}

// Finds the records of a content file whose keys stand in another order than
// the one the game writes them in, with the line of the first key out of place.
// The game reads any order; the order keeps a file the game or a tool rewrites
// comparable line by line. One line per kind of record: the first such record
// and how many more there are.
class KeyOrder {
public:
    // Keeps a view of the text and a reference to the parsed data, so both must outlive the
    // object. The counts in founds are not reset by Run, so each instance serves one file and one
    // call.
    KeyOrder(std::string_view text_, const LocalizationData& data_) : text(text_), data(data_) {}

    std::vector<std::string> Run(const std::string& file) {
        namespace od = simdjson::ondemand;
        // The byte order mark is cut from text itself and not only from the copy that is parsed,
        // so that an offset in the copy is the same offset in text when Note works out a line.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        // simdjson reads past the end of its input and needs spare bytes there, hence the copy.
        // The key pointers it hands out point into this copy, so start is only meaningful while
        // Run is active.
        simdjson::padded_string padded(text);
        start = padded.data();
        od::parser parser;
        od::document document;
        od::object root;
        // A text that does not open as a JSON object yields no lines. Parse errors are reported
        // from ContentFile::Parse in CheckLanguage, which runs before this pass.
        if (parser.iterate(padded).get(document) || document.get_object().get(root)) return {};
        // The on-demand parser moves forward through the document, so nested records are checked
        // inside the visitor, while their value is the current one, and not in a second pass.
        Object(root, Kind::rootKeys, "(top level)", [&](std::string_view key, od::value& value) {
            if (key == "tasksData") Array(value, [&](size_t i, od::value& item) { Category(i, item); });
            else if (key == "gameItems")
                Array(value, [&](size_t i, od::value& item) { Record(item, Kind::textKeys, "gameItems[" + std::to_string(i) + "]"); });
            else if (key == "subCategories")
                Array(value, [&](size_t i, od::value& item) { Record(item, Kind::groupKeys, "subCategories[" + std::to_string(i) + "]"); });
        });
        // Lines come out in the order of Kind, not by their place in the file. With five tasks out
        // of order there is one line for the first of them, ending in "(and 4 more like it)".
        std::vector<std::string> lines;
        for (const Found& found : founds) {
            if (found.count == 0) continue;
            std::string line = file + ": line " + std::to_string(found.line) + ": " + found.where + ": " + found.what;
            if (found.count > 1) line += " (and " + std::to_string(found.count - 1) + " more like it)";
            lines.push_back(line);
        }
        return lines;
    }

private:
    // The last entry, kinds, is the number of record kinds and sizes both orders and founds. A new
    // kind goes before it.
    enum Kind { rootKeys, categoryKeys, taskKeys, textKeys, groupKeys, kinds };
    // The keys of each record, in the order the game writes them.
    static const std::vector<std::string_view>& Order(Kind kind) {
        // Rows are found by position, so they must stand in the same sequence as the entries of
        // Kind. Within a row the sequence of keys is the rule being checked.
        static const std::vector<std::string_view> orders[kinds] = {
            {"tasksData", "gameItems", "subCategories", "randomLetters"},
            {"name", "localizedName", "gameType", "orderNumber", "Levels"},
            {"number", "rightAnswer", "imageText", "imageDescription", "wrongAnswers", "cost"},
            {"key", "value"},
            {"iconName", "localizedTitle", "subcategories"},
        };
        return orders[kind];
    }
    // One slot per kind of record: count covers every record out of order, while the other fields
    // describe only the first.
    struct Found {
        size_t count = 0;
        int line = 0;
        std::string where;
        std::string what;
    };

    std::string_view text;
    const LocalizationData& data;
    const char* start = nullptr;
    Found founds[kinds];

    // A value that is not an array is passed over without a message, and an element that cannot be
    // read ends the walk. The index given to each starts at 0.
    template <class Each>
    void Array(simdjson::ondemand::value& value, Each each) {
        simdjson::ondemand::array items;
        if (value.get_array().get(items)) return;
        size_t i = 0;
        for (auto element : items) {
            simdjson::ondemand::value item;
            if (std::move(element).get(item)) return;
            each(i++, item);
        }
    }

    // For records with nothing further to check inside them: the visitor does nothing, and only
    // the order of their own keys is looked at.
    void Record(simdjson::ondemand::value& value, Kind kind, const std::string& where) {
        simdjson::ondemand::object fields;
        if (!value.get_object().get(fields)) Object(fields, kind, where, [](std::string_view, simdjson::ondemand::value&) {});
    }

    void Category(size_t i, simdjson::ondemand::value& value) {
        // The name is taken from the parsed data because in the JSON it may stand after "Levels",
        // too late to label the tasks. The bounds test covers parsed data with fewer categories
        // than the array; such an entry is labelled by its index, for example "tasksData[3]".
        const TasksDictionary* category = i < data.tasksData.size() ? &data.tasksData[i] : nullptr;
        std::string where = category && !category->name.empty() && engine::IsValidUtf8(category->name)
                                ? category->name
                                : "tasksData[" + std::to_string(i) + "]";
        simdjson::ondemand::object fields;
        if (value.get_object().get(fields)) return;
        Object(fields, Kind::categoryKeys, where, [&](std::string_view key, simdjson::ondemand::value& levels) {
            if (key != "Levels") return;
            Array(levels, [&](size_t n, simdjson::ondemand::value& item) {
                Record(item, Kind::taskKeys, where + ", task " + std::to_string(n + 1));
            });
        });
    }

    // Visits each known key of object in turn and notes the first that comes
    // after a key the game writes later.
    template <class Visit>
    void Object(simdjson::ondemand::object& object, Kind kind, const std::string& where, Visit visit) {
        const auto& order = Order(kind);
        // furthest is the highest position in the written order met so far. For a task with number
        // (0), rightAnswer (1), cost (5) and then imageText (2), the last has 2 < 5 and is noted
        // as standing after "cost".
        size_t furthest = 0;
        bool noted = false;
        for (auto member : object) {
            simdjson::ondemand::field field;
            if (std::move(member).get(field)) return;
            auto known = std::find_if(order.begin(), order.end(), [&](std::string_view k) { return field.key() == k; });
            // Keys the game does not write have no position, so they neither move furthest nor
            // count as out of order.
            if (known == order.end()) continue;
            auto index = static_cast<size_t>(known - order.begin());
            // Only the first late key of a record is noted, so count in Found counts records and
            // not keys. A repeated key has an index equal to furthest at most once it was the last
            // one, and equality is not an error of order.
            if (index < furthest && !noted) {
                noted = true;
                Note(kind, field.key().raw(), where, *known, order[furthest]);
            }
            furthest = std::max(furthest, index);
            visit(*known, field.value());
        }
    }

    void Note(Kind kind, const char* key, const std::string& where, std::string_view late, std::string_view early) {
        Found& found = founds[kind];
        // Later records of the same kind only raise the count, which also spares the search for
        // their line.
        if (found.count++ > 0) return;
        int column = 0;
        // The distance from start is the byte offset of the key, and the line is written straight
        // into found. The column is required by the call but not shown.
        engine::LineAndColumn(text, static_cast<size_t>(key - start), found.line, column);
        found.where = where;
        std::string written;
        for (std::string_view k : Order(kind)) written += (written.empty() ? "" : ", ") + std::string(k);
        found.what = "\"" + std::string(late) + "\" stands after \"" + std::string(early) + "\"; the game writes " +
                     written;
    }
};

}  // namespace

// Only stores its arguments; nothing is read from disk until Run or Characters is called.
BuildChecker::BuildChecker(std::string assetsDir_, CheckOptions options_)
    : assetsDir(std::move(assetsDir_)), options(options_) {}

CheckReport BuildChecker::Run() {
    // The report and the set of pictures live in members, so both are emptied here to let the same
    // checker run again with a full result.
    report = {};
    checkedPictures.clear();
    CheckSettings();
    // A copy, so that the fallback to "english" below affects only this run's list and leaves
    // settings as they were loaded.
    std::vector<std::string> languages = settings.Languages;
    if (languages.empty()) {
        Warning("settings.json", "Languages", "no language configured, the game loads \"english\"");
        languages = {"english"};
    }
    Contents contents;
    for (const auto& language : languages) {
        // The name becomes part of a file path in CheckLanguage, so it is tested before it is used
        // there.
        if (!engine::Paths::IsPlainName(language))
            Problem("settings.json", "Languages", "\"" + language + "\" is not a plain file name; the game ignores it");
        else if (auto data = CheckLanguage(language))
            contents.emplace_back(language, std::move(*data));
    }
    CheckLanguagesAgree(contents);
    if (options.everyMode) CheckEveryMode(contents);
    CheckSounds();
    CheckFonts(contents);
    return report;
}

std::u32string BuildChecker::Characters(const std::string& extra) {
    // CheckSettings writes its findings into the report as a side effect. The caller of this
    // method gets only the characters.
    report = {};
    CheckSettings();
    // The set drops repeats and keeps the characters sorted, so the returned string is in
    // ascending code point order whatever the order of the files.
    std::set<char32_t> found;
    auto add = [&](const std::string& text) {
        for (char32_t c : engine::Utf8ToU32(text)) found.insert(c);
    };
    add(extra);
    // Printable ASCII, from the space to "~", is included whatever the content files hold.
    for (char32_t c = 0x20; c < 0x7F; ++c) found.insert(c);
    for (const auto& language : settings.Languages) {
        if (!engine::Paths::IsPlainName(language)) continue;
        const std::string code = Language::Code(language);
        // Added before the content file is read, so the language's own name is covered even when
        // that file is missing or cannot be parsed.
        add(Language::OwnName(language));
        std::string text;
        if (!engine::AtomicFile::Read((fs::path(assetsDir) / "StreamingAssets" / (language + ".json")).string(), text,
                                      nullptr, engine::FileLimits::content))
            continue;
        ContentReport read;
        auto data = ContentFile::Parse(text, language, read);
        if (!data) continue;
        // The upper-case form is added beside the text as written, because converting case with
        // the language's code can bring in characters that do not occur in the file.
        ForEachText(*data, [&](const std::string&, const char*, const std::string& value) {
            add(value);
            add(ToUpper(value, code));
        });
    }
    return std::u32string(found.begin(), found.end());
}

void BuildChecker::CheckFonts(const Contents& contents) {
    const std::string root = assetsDir + "/";
    // Shortens paths inside the assets folder to the form the other messages use. A font from
    // elsewhere keeps its full path.
    auto named = [&](const std::string& path) { return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path; };
    auto unreadable = [&](const std::string& path, const std::string& why) {
        Problem(named(path), "(font)", "unreadable font: " + why + "; the next face of the font list draws");
    };
    const engine::FontCoverage coverage(engine::FontList::ForBuild(assetsDir, false));
    for (const auto& broken : coverage.unreadable()) unreadable(broken.path, broken.reason);
    // The default bold face is tested separately from the coverage built above. An empty reason
    // means that it can be read.
    const std::string bold = engine::FontList::DefaultFace(assetsDir, true);
    if (std::string why = engine::FontCoverage::WhyUnreadable(bold); !why.empty()) unreadable(bold, why);
    // Stops here because with no readable face every character would count as missing, and the one
    // real cause would be buried under a line for each text.
    if (!coverage.anyReadable()) {
        Problem("fonts", "(font list)", "no face can be read: no text is drawn");
        return;
    }
    for (const auto& [language, data] : contents) {
        const std::string file = "StreamingAssets/" + language + ".json";
        const std::string code = Language::Code(language);
        ForEachText(data, [&](const std::string& where, const char* field, const std::string& text) {
            // The text and its upper-case form are tested as one string, so a character missing
            // from the fonts in either form is found in a single step.
            std::u32string missing = coverage.Missing(text + ToUpper(text, code));
            if (missing.empty()) return;
            std::string shown;
            // Each character is shown with its code point, as in "é" (U+00E9), since one that no
            // font draws may not be visible in the author's own tools either.
            for (char32_t c : missing) {
                shown += (shown.empty() ? "\"" : " \"") + engine::U32ToUtf8(c) + "\" (" +
                         CodePointNames(engine::U32ToUtf8(c)) + ")";
            }
            Problem(file, where, std::string(field) + " has characters no face of the font list draws: " + shown);
        });
    }
}

// Collects the scripts of all answers in the file first, then lists the filler letters of other
// scripts. With answers in Latin letters only, a filler "Б" is Cyrillic and is named, while "Q"
// passes.
void BuildChecker::CheckFillerLetters(const std::string& file, const LocalizationData& data) {
    std::set<UScriptCode> scripts;
    auto scriptOf = [](char32_t c) {
        UErrorCode status = U_ZERO_ERROR;
        UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
        // A failed lookup is treated as the common script, which own then leaves out, so it cannot
        // cause a warning.
        return U_FAILURE(status) ? USCRIPT_COMMON : script;
    };
    // Digits, punctuation and combining marks belong to no particular script and would say nothing
    // about the writing of an answer.
    auto own = [](UScriptCode s) { return s != USCRIPT_COMMON && s != USCRIPT_INHERITED && s != USCRIPT_UNKNOWN; };
    for (const auto& category : data.tasksData)
        for (const auto& task : category.Levels)
            for (char32_t c : engine::Utf8ToU32(task.rightAnswer))
                if (own(scriptOf(c))) scripts.insert(scriptOf(c));
    // Japanese mixes kana and kanji: one of them stands for all three.
    for (UScriptCode cjk : {USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA})
        if (scripts.count(cjk)) scripts.insert({USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA});
    // Answers made of digits or signs alone give no script to compare with, and without this exit
    // every filler letter would look foreign.
    if (scripts.empty()) return;
    std::string foreign;
    std::set<char16_t> seen;
    for (char16_t c : data.randomLetters) {
        const UScriptCode script = scriptOf(c);
        // The insert into seen stands last, so it records only letters that will be listed, and
        // each of those is shown once however often it is repeated.
        if (!own(script) || scripts.count(script) || !seen.insert(c).second) continue;
        foreign += (foreign.empty() ? "\"" : " \"") + engine::U32ToUtf8(c) + "\"";
    }
    if (!foreign.empty())
        Warning(file, "randomLetters",
                "filler letters not of the scripts the answers are written in: " + foreign +
                    "; their tiles stand out from the answer's letters");
}

void BuildChecker::Problem(const std::string& file, const std::string& where, const std::string& what) {
    report.problems.push_back(file + ": " + where + ": " + what);
}

void BuildChecker::Warning(const std::string& file, const std::string& where, const std::string& what) {
    report.warnings.push_back(file + ": " + where + ": " + what);
}

void BuildChecker::CheckSettings() {
    // Starts from fresh settings, so values from an earlier call cannot survive in a file that no
    // longer sets them.
    settings = {};
    SettingsReport read = SettingsLoader::LoadFile((fs::path(assetsDir) / "settings.json").string(),
                                                   "settings.json", settings, true);
    if (read.missing) {
        Problem("settings.json", "(file)", "missing");
        return;
    }
    // Values out of range are problems just like errors; only what the loader itself calls a
    // warning stays one.
    report.problems.insert(report.problems.end(), read.errors.begin(), read.errors.end());
    report.problems.insert(report.problems.end(), read.outOfRange.begin(), read.outOfRange.end());
    report.warnings.insert(report.warnings.end(), read.warnings.begin(), read.warnings.end());
    // The two backgrounds are needed only when their mode is switched on. An empty name passes
    // here, because NeedPicture does nothing for it.
    if (settings.withoutImage)
        NeedPicture("settings.json", "backgroundIfWithoutImage", settings.backgroundIfWithoutImage, "picture");
    if (settings.onlyText)
        NeedPicture("settings.json", "backgroundIfOnlyText", settings.backgroundIfOnlyText, "picture");
    NeedPicture("settings.json", "pen", settings.pen, "texture");
    if (settings.colors.empty()) Problem("settings.json", "colors", "no colour for the task screen");
    CheckPixelStages();
    CheckAdsDelay();
    CheckPromotion();
}

void BuildChecker::CheckPixelStages() {
    const std::pair<const char*, int32_t> stages[] = {{"pixelateFirst", settings.pixelateFirst},
                                                      {"pixelateSecond", settings.pixelateSecond},
                                                      {"pixelateThird", settings.pixelateThird},
                                                      {"finalImage", settings.finalImage}};
    // Each sharpening first steps nine grids coarser than its stage, then climbs to the next one.
    if (stages[0].second < 10)
        Warning("settings.json", stages[0].first,
                std::to_string(stages[0].second) + " is below 10: the first sharpening steps nine grids coarser and "
                                                   "stops at one block");
    // Each stage is compared with the one directly before it, and an equal value counts too. With
    // 20, 40, 40 and 80 only pixelateThird is named, since 40 is not above 40.
    for (size_t i = 1; i < std::size(stages); ++i)
        if (stages[i].second <= stages[i - 1].second)
            Warning("settings.json", stages[i].first,
                    std::to_string(stages[i].second) + " is not above " + stages[i - 1].first + " (" +
                        std::to_string(stages[i - 1].second) + "): that sharpening does not make the picture finer");
}

void BuildChecker::CheckAdsDelay() {
    const std::string& delay = settings.adsSettings.delayBetweenAds;
    if (!IsClockSpan(delay))
        Warning("settings.json", "AdsIapSettings.delayBetweenAds",
                "\"" + delay + "\" is not a time \"hh:mm:ss\" (hours 00 to 23, minutes and seconds 00 to 59)");
}

void BuildChecker::CheckPromotion() {
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    auto web = [](const std::string& link) { return link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0; };
    if (!settings.moreGamesTxtFileUrl.empty() && !web(settings.moreGamesTxtFileUrl))
        Problem("settings.json", "moreGamesTxtFileUrl", "only http and https addresses are requested");
    const std::pair<const char*, int32_t> limits[] = {{"promoListMaxBytes", settings.promoListMaxBytes},
                                                      {"promoPictureMaxBytes", settings.promoPictureMaxBytes},
                                                      {"promoMaxRecords", settings.promoMaxRecords},
                                                      {"promoRequestTimeoutSeconds", settings.promoRequestTimeoutSeconds},
                                                      {"promoPictureBudgetBytes", settings.promoPictureBudgetBytes}};
    for (const auto& [name, value] : limits)
        if (value <= 0) Problem("settings.json", name, "must be above 0");
    // The pairs hold references to the strings in settings, so nothing is copied. An empty link is
    // accepted as not set.
    for (const auto& [name, link] : {std::pair<const char*, const std::string&>{"facebookUrl", settings.facebookUrl},
                                     {"instagramUrl", settings.instagramUrl},
                                     {"moreGamesUrl", settings.moreGamesUrl}})
        if (!link.empty() && !web(link)) Warning("settings.json", name, "not an http or https link: it will not open");
    const size_t names = settings.listOfGameNames.size();
    // The three lists describe one promotion per position. The return keeps the loop below from
    // indexing a shorter list beyond its end.
    if (settings.listOfGameLinks.size() != names || settings.listOfGameSprites.size() != names) {
        Problem("settings.json", "listOfGameNames", "listOfGameNames, listOfGameLinks and listOfGameSprites differ in length");
        return;
    }
    // An empty list means no promotions and brings no warning; one to three names do.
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

// Gives back the parsed data for the comparisons across languages, or nothing when the file cannot
// be read or parsed. Findings about the content do not stop it from returning the data.
std::optional<LocalizationData> BuildChecker::CheckLanguage(const std::string& language) {
    // CheckTask receives only the file's path, so it takes the language for its case conversions
    // from this member, which must be set before CheckCategories runs.
    checkedLanguage = language;
    std::string file = "StreamingAssets/" + language + ".json";
    std::string text;
    std::string why;
    if (!engine::AtomicFile::Read((fs::path(assetsDir) / file).string(), text, &why, engine::FileLimits::content)) {
        Problem(file, "(file)", "missing or unreadable content file of a configured language (" + why + ")");
        return std::nullopt;
    }
    ContentReport read;
    auto data = ContentFile::Parse(text, file, read);
    // The parser's messages are taken over before data is tested, as they explain why there is
    // none.
    report.problems.insert(report.problems.end(), read.errors.begin(), read.errors.end());
    report.warnings.insert(report.warnings.end(), read.warnings.begin(), read.warnings.end());
    // The flag picture carries the language's name. It is looked for even when the content did not
    // parse, and its absence is only a warning.
    NeedPicture("settings.json", "Languages", language, "flag picture", false);
    if (!data) return std::nullopt;
    CheckKeyOrder(file, text, *data);
    CheckCategories(file, *data);
    CheckTexts(file, *data);
    CheckTextLengths(file, *data);
    CheckGroups(file, *data);
    if (data->randomLetters.empty()) Warning(file, "randomLetters", "no filler letters for the letter pool");
    CheckFillerLetters(file, *data);
    return data;
}

// The text must be the one data was parsed from, because KeyOrder matches the two by index to name
// a category.
void BuildChecker::CheckKeyOrder(const std::string& file, std::string_view text, const LocalizationData& data) {
    std::vector<std::string> lines = KeyOrder(text, data).Run(file);
    report.warnings.insert(report.warnings.end(), lines.begin(), lines.end());
}

void BuildChecker::CheckCategories(const std::string& file, const LocalizationData& data) {
    if (data.tasksData.empty()) Problem(file, "tasksData", "no categories");
    std::map<std::string, int> seen;
    // Maps each orderNumber to the first category that used it. A later emplace with the same
    // number leaves that entry alone, so a third category is also compared with the first.
    std::map<int32_t, std::string> orders;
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
        // The count reaches 2 once, so a name used three times gives one problem. The line below
        // skips the second and third from all further checks, which would only repeat the pictures
        // of the first.
        if (++seen[category.name] == 2) Problem(file, where, "category name used more than once");
        if (seen[category.name] > 1) continue;
        if (auto [other, added] = orders.emplace(category.orderNumber, category.name); !added)
            Warning(file, where,
                    "orderNumber " + std::to_string(category.orderNumber) + " is also that of \"" + other->second +
                        "\": the browser and the unlocking order the two by their place in the file");
        // The pictures are read from Resources/<name>/, through the game's own path rule.
        std::string folder = engine::Resources::Normalize(category.name);
        // An empty result means that the loader would refuse the path. The tasks are then skipped,
        // since each of their pictures would fail for the same reason.
        if (folder.empty()) {
            Problem(file, where, "category name leaves the Resources folder; the game loads no picture of it");
            continue;
        }
        if (folder != category.name)
            Warning(file, where, "category name is read as the folder Resources/" + folder);
        // The enum can hold a number from the file that is none of its values. It is tested as a
        // number before the task checks choose their rules by mode.
        auto type = static_cast<int32_t>(category.gameType);
        if (!IsGameType(type)) {
            Problem(file, where, "gameType " + std::to_string(type) + " is not a game mode (0 to 6)");
            continue;
        }
        if (category.Levels.empty()) Problem(file, where, "no tasks");
        if (IsTextOnly(settings, category.gameType))
            NeedPicture(file, where, category.name + "/icon", "icon picture");
        // Counts from 1, because the number is also the name of the task's picture and its label
        // in messages.
        for (size_t n = 1; n <= category.Levels.size(); ++n) CheckTask(file, category, n);
    }
}

// n must lie between 1 and the number of levels; the task itself is at n - 1.
void BuildChecker::CheckTask(const std::string& file, const TasksDictionary& category, size_t n) {
    const TaskExample& task = category.Levels[n - 1];
    std::string where = category.name + ", task " + std::to_string(n);
    const std::vector<std::string> answer = SplitGraphemes(task.rightAnswer);
    // all_of is true for an empty list, so "" is caught along with an answer of nothing but spaces
    // and underscores.
    if (std::all_of(answer.begin(), answer.end(), IsGap)) Problem(file, where, "rightAnswer is empty");
    // Answers of this mode are chosen on buttons and not spelled with tiles, so the rules of the
    // letter board do not apply to them. Their own check on length follows below.
    if (category.gameType != GameType::ChoseAnAnswer) CheckSpelling(file, where, answer);
    if (task.number != static_cast<int32_t>(n))
        Warning(file, where,
                "number is " + std::to_string(task.number) + ", the task is played as " + std::to_string(n));
    // splitsAWord is supplied by the caller and may be unset, in which case the check is left out.
    // It gets the answer as lower-case graphemes in the rules of the checked language.
    if (category.gameType != GameType::ChoseAnAnswer && options.splitsAWord &&
        options.splitsAWord(LowerGraphemes(task.rightAnswer, Language::Code(checkedLanguage))))
        Warning(file, where, "rightAnswer cannot be laid out on the letter board without splitting a word");
    if (category.gameType == GameType::ChoseAnAnswer) {
        // Judges in one of two ways. With choiceSize supplied, the upper-case text is measured and
        // warned about when its size falls below choiceReadableSize; otherwise its graphemes are
        // counted against maxChoiceLength. Exactly reaching either limit passes.
        auto tooLong = [&](const std::string& field, const std::string& text) {
            const size_t length = SplitGraphemes(text).size();
            if (options.choiceSize) {
                if (text.empty()) return;
                const int size = options.choiceSize(ToUpper(text, Language::Code(checkedLanguage)));
                if (size < options.choiceReadableSize)
                    Warning(file, where, field + " (" + std::to_string(length) + " characters) shows at size " +
                                             std::to_string(size) + " on its button on the smallest screen, below the " +
                                             std::to_string(options.choiceReadableSize) + " a player reads");
            } else if (length > maxChoiceLength) {
                Warning(file, where, field + " has " + std::to_string(length) + " characters, more than the " +
                                         std::to_string(maxChoiceLength) + " its button shows readably");
            }
        };
        tooLong("rightAnswer", task.rightAnswer);
        for (size_t i = 0; i < task.wrongAnswers.size(); ++i)
            tooLong("wrongAnswers[" + std::to_string(i) + "]", task.wrongAnswers[i]);
        // The answer box has four buttons: the right answer and three wrong ones.
        size_t filled = 0;
        // Empty entries do not count as answers. Four entries with one empty give filled = 3: the
        // empty one is mentioned, and the number of buttons is then right.
        for (const auto& wrong : task.wrongAnswers) filled += wrong.empty() ? 0 : 1;
        if (filled != task.wrongAnswers.size())
            Warning(file, where, std::to_string(task.wrongAnswers.size() - filled) + " empty wrong answer(s), left out");
        // With one filled answer 3 - 1 = 2 buttons stay hidden; with five, 5 - 3 = 2 are left out.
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
    // The first of the four pictures has no suffix, so task 3 needs "3", "3_2", "3_3" and "3_4" in
    // its category's folder.
    if (category.gameType == GameType::FourImages)
        for (int k = 2; k <= 4; ++k) NeedPicture(file, where, picture + "_" + std::to_string(k), "picture");
}

void BuildChecker::CheckSpelling(const std::string& file, const std::string& where,
                                 const std::vector<std::string>& answer) {
    // The answer still contains its gaps here, so spaces and underscores count towards the length.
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
        // The root rules turn "İ" (U+0130) into "i" followed by U+0307, so one code point becomes
        // two and the warning is given. A letter such as "A" stays at one.
        if (CodePoints(lower) > CodePoints(g))
            Warning(file, where, "\"" + g + "\" is \"" + lower + "\" (" + CodePointNames(lower) +
                                     ") in lower case, which a phone keyboard cannot type; tapping its tile works");
    }
}

void BuildChecker::CheckTexts(const std::string& file, const LocalizationData& data) {
    std::vector<std::string> repeats;
    auto texts = ContentFile::TextMap(data.gameItems, file, repeats);
    report.warnings.insert(report.warnings.end(), repeats.begin(), repeats.end());
    // Walks the whole range of numbers and skips those that are no interface text, so gaps in the
    // enum are allowed.
    for (int32_t key = 0; key < elementTypeCount; ++key) {
        if (!IsElementType(key)) continue;
        auto element = static_cast<ElementType>(key);
        if (!texts.count(element))
            Problem(file, "gameItems", "text " + std::to_string(key) + " (" + std::string(ElementTypeName(element)) +
                                           ") missing");
    }
    // These texts have an English wording to fall back on, so a missing one is a warning where the
    // texts above are a problem.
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

void BuildChecker::CheckTextLengths(const std::string& file, const LocalizationData& data) {
    std::set<ElementType> seen;
    for (size_t i = 0; i < data.gameItems.size(); ++i) {
        const LocalizationItem& item = data.gameItems[i];
        // A repeated key shows its first text only.
        if (!IsElementType(static_cast<int32_t>(item.key)) || !seen.insert(item.key).second) continue;
        // Counts graphemes and not bytes, so a letter with a combining mark takes one place. Text
        // that exactly fills its room passes: 24 on a button is accepted, 25 is not.
        const size_t length = SplitGraphemes(item.value).size();
        const size_t room = TextRoom(item.key);
        if (length > room)
            Warning(file, "gameItems[" + std::to_string(i) + "]",
                    "text " + std::to_string(static_cast<int32_t>(item.key)) + " (" +
                        std::string(ElementTypeName(item.key)) + ") has " + std::to_string(length) +
                        " characters, more than the " + std::to_string(room) + " its place holds");
    }
}

void BuildChecker::CheckGroups(const std::string& file, const LocalizationData& data) {
    // Groups are checked only while the settings turn them on; otherwise mistakes in them stay
    // unreported.
    if (!settings.enableSubcategories) return;
    std::set<std::string> names;
    for (const auto& category : data.tasksData) names.insert(category.name);
    std::set<std::string> titles;
    for (size_t i = 0; i < data.subCategories.size(); ++i) {
        const auto& group = data.subCategories[i];
        if (!engine::IsValidUtf8(group.localizedTitle)) {
            Problem(file, "subCategories[" + std::to_string(i) + "]", "localizedTitle is not valid UTF-8");
            // Skips the rest of the group, because its title is used as the label in the messages
            // that follow.
            continue;
        }
        std::string where = "subCategories \"" + group.localizedTitle + "\"";
        if (!titles.insert(group.localizedTitle).second) Problem(file, where, "group title used more than once");
        for (const auto& name : group.subcategories)
            if (!names.count(name)) Problem(file, where, "category \"" + name + "\" is not in tasksData");
        // A missing group icon is a warning only, unlike a category's icon.
        NeedPicture(file, where, group.iconName, "icon picture", false);
    }
}

void BuildChecker::CheckLanguagesAgree(const Contents& contents) {
    // The first parsed language serves as the reference, so there is nothing to compare with fewer
    // than two.
    if (contents.size() < 2) return;
    const auto& [firstLanguage, first] = contents.front();
    const std::string firstFile = firstLanguage + ".json";
    // A category's pictures and its saved progress are found by its name, whatever the language.
    std::map<std::string, const TasksDictionary*> reference;
    // emplace keeps the first category of a repeated name, the same one that CheckCategories goes
    // on to examine.
    for (const auto& category : first.tasksData) reference.emplace(category.name, &category);
    for (size_t i = 1; i < contents.size(); ++i) {
        const auto& [language, data] = contents[i];
        const std::string file = "StreamingAssets/" + language + ".json";
        std::set<std::string> names;
        for (const auto& category : data.tasksData) {
            // Unnamed, badly encoded and repeated categories are already reported for their own
            // file. The insert also fills names for the search in the other direction below.
            if (category.name.empty() || !engine::IsValidUtf8(category.name) || !names.insert(category.name).second)
                continue;
            auto found = reference.find(category.name);
            if (found == reference.end()) {
                Problem(file, category.name, "no category of that name in " + firstFile);
                continue;
            }
            const TasksDictionary& other = *found->second;
            // Takes 64-bit numbers so that one helper serves both fields without narrowing.
            auto differs = [&](const char* field, int64_t here, int64_t there) {
                if (here != there)
                    Problem(file, category.name,
                            std::string(field) + " " + std::to_string(here) + ", but " + std::to_string(there) + " in " +
                                firstFile);
            };
            differs("gameType", static_cast<int32_t>(category.gameType), static_cast<int32_t>(other.gameType));
            differs("orderNumber", category.orderNumber, other.orderNumber);
            if (category.Levels.size() != other.Levels.size())
                Problem(file, category.name,
                        "Levels: " + std::to_string(category.Levels.size()) + " task(s), but " +
                            std::to_string(other.Levels.size()) + " in " + firstFile);
        }
        // The loop above finds categories that only this language has; this one finds those it
        // lacks. If the reference has Animals and Birds and this file has Animals and Fish, Fish
        // is reported above and Birds here.
        for (const auto& [name, category] : reference)
            if (!names.count(name) && !name.empty() && engine::IsValidUtf8(name))
                Problem(file, name, "the category of " + firstFile + " is missing");
        if (!settings.enableSubcategories) continue;
        // Groups are told apart by their place: their titles are translated.
        if (data.subCategories.size() != first.subCategories.size()) {
            Warning(file, "subCategories",
                    std::to_string(data.subCategories.size()) + " groups, but " +
                        std::to_string(first.subCategories.size()) + " in " + firstFile);
            // With equal sizes ensured by this exit, g is a valid index in both lists.
            continue;
        }
        for (size_t g = 0; g < data.subCategories.size(); ++g) {
            const auto& here = data.subCategories[g];
            const auto& there = first.subCategories[g];
            if (here.iconName != there.iconName || here.subcategories != there.subcategories)
                Warning(file, "subCategories[" + std::to_string(g) + "]",
                        "icon or categories differ from group " + std::to_string(g) + " of " + firstFile);
        }
    }
}

// The modes are gathered over all languages together, so one category in one of them is enough for
// its mode to count as played.
void BuildChecker::CheckEveryMode(const Contents& contents) {
    std::set<GameType> played;
    for (const auto& [language, data] : contents)
        for (const auto& category : data.tasksData) played.insert(category.gameType);
    for (int32_t type = 0; type < gameTypeCount; ++type)
        if (!played.count(static_cast<GameType>(type)))
            Problem("StreamingAssets", "gameType",
                    "no category plays the mode " + std::string(GameTypeName(static_cast<GameType>(type))) + " (" +
                        std::to_string(type) + ")");
}

void BuildChecker::CheckSounds() {
    // The effects the game asks for by name; the sound player loads them from Resources/Sounds.
    static const char* const effects[] = {"blup", "coins", "delete", "error", "finish", "loose",
                                          "firework", "rain", "menus", "miss", "shot", "startAim",
                                          "pixelate", "start", "trill", "wrong"};
    fs::path folder = fs::path(assetsDir) / "Resources" / "Sounds";
    for (const char* effect : effects) {
        // The overload with an error code returns false instead of throwing, so a missing Sounds
        // folder appears as missing effects and does not end the check.
        std::error_code ec;
        bool found = false;
        // One file in one of the three formats is enough; once it is found, the disk is not asked
        // again for that effect.
        for (const char* extension : {".wav", ".ogg", ".mp3"})
            found = found || fs::is_regular_file(folder / (std::string(effect) + extension), ec);
        if (!found)
            Problem("Resources/Sounds", effect, "sound Resources/Sounds/" + std::string(effect) + ".wav (or .ogg) missing");
    }
}

std::string BuildChecker::PictureFile(const std::string& normalized) const {
    std::error_code ec;
    // The first extension that exists wins, so with both a .png and a .jpg present the .png is the
    // one examined. The path returned is relative to the assets folder, and it is empty when no
    // file is found.
    for (const char* extension : {".png", ".jpg", ".jpeg"}) {
        std::string file = "Resources/" + normalized + extension;
        if (fs::is_regular_file(engine::Paths::Join(assetsDir, file), ec)) return file;
    }
    return {};
}

void BuildChecker::NeedPicture(const std::string& file, const std::string& where, const std::string& resource,
                               const std::string& what, bool isProblem) {
    // The name is entered before the result is known, so each picture is examined once per run.
    // One that several languages share is reported only under the first place that asks for it,
    // and with that place's severity.
    if (resource.empty() || !checkedPictures.insert(resource).second) return;
    // This local name hides the member report inside the method. It picks the list by isProblem,
    // which only covers a path that is refused or a file that is missing.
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
    // LoadImage runs only after a successful read, and why holds the reason of whichever step
    // failed. A file that exists but cannot be read or decoded is a problem even where a missing
    // one would be a warning, as with a flag.
    if (!engine::AtomicFile::Read(engine::Paths::Join(assetsDir, found), bytes, &why, engine::FileLimits::picture) || !picture.LoadImage(bytes, &why))
        Problem(file, where, what + " " + found + ": " + why);
}

}  // namespace content
