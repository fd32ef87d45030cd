/*
 * Turns the rows of a parsed table into categories with their tasks, and collects everything wrong
 * with them by row and column. Read first maps the header to pairs of field and language, which
 * also settles the build's languages, and stops there if the header has problems. It then goes
 * through the rows once, making a category at the first row that names it and adding a task per
 * row, and checks the groups last. Problems do not stop the pass over the rows, so the result is
 * fit for use only when the problem list is still empty.
 */
#include "app/import/TableBuild.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <set>

namespace app {

namespace {

using content::GameType;

struct ModeName {
    const char* word;
    GameType mode;
};
// The order must follow the values of GameType: Read takes a mode's word for its message by using
// the enum value as an index here.
constexpr std::array<ModeName, 7> modeNames{{{"letters", GameType::Default},
                                             {"pixel", GameType::Pixel},
                                             {"scratch", GameType::Erasure},
                                             {"planks", GameType::Planks},
                                             {"text", GameType::ImageText},
                                             {"choice", GameType::ChoseAnAnswer},
                                             {"four", GameType::FourImages}}};

// The columns a table may have; the texts among them may have a column per language.
constexpr std::array<const char*, 9> fields{"category", "mode",  "answer", "picture", "riddle",
                                            "wrong",    "description", "group", "cost"};
// Only these may carry a ":LANGUAGE" suffix; the other fields have one value for all languages.
// Each name here must also be in fields, which is tested first.
constexpr std::array<const char*, 6> textFields{"category", "answer", "riddle", "wrong", "description", "group"};
constexpr std::array<const char*, 4> needed{"category", "mode", "answer", "picture"};

// Most coins a task may pay.
constexpr int maxCost = 100000;

// Comparing a std::string with each const char* compares the text, not the pointers.
bool Among(const auto& list, const std::string& word) {
    return std::any_of(list.begin(), list.end(), [&](const char* w) { return word == w; });
}

std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return "";
    // Some other character exists once first is found, so find_last_not_of cannot fail here.
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// The parts of a ";"-separated list, trimmed, empty parts left out.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Start may equal the size, which covers empty text and a trailing ";". After the last part,
    // start is size + 1 and the loop ends. "a; b;;" gives "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string part = Trim(std::string_view(text).substr(start, end - start));
        if (!part.empty()) parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

// A name for the picture folder and the save from a category's title: its
// ASCII letters and digits in lower case, anything else one "_".
std::string FolderName(const std::string& title) {
    std::string name;
    for (unsigned char c : title) {
        // Bytes of 0x80 and above count as other characters, and a run of them gives a single "_":
        // "Früchte" becomes "fr_chte", although its ü is two bytes in UTF-8.
        if (std::isalnum(c) && c < 0x80)
            name += static_cast<char>(std::tolower(c));
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    // A title without ASCII letters or digits leaves nothing and becomes "category". Different
    // titles can give the same name, which Read sorts out with a number.
    return name.empty() ? "category" : name.substr(0, 64);
}

std::string ModeWords() {
    std::string words;
    for (const auto& m : modeNames) words += (words.empty() ? "" : ", ") + std::string(m.word);
    return words;
}

}  // namespace

// Ignores case and surrounding blanks, so " Pixel " is found. On an unknown word it returns false
// and leaves mode as it was. Column names, by contrast, must match in case.
bool ModeByName(const std::string& word, GameType& mode) {
    std::string lower;
    for (unsigned char c : Trim(word)) lower += static_cast<char>(std::tolower(c));
    for (const auto& m : modeNames)
        if (lower == m.word) {
            mode = m.mode;
            return true;
        }
    return false;
}

// The first language's columns are named without a suffix, even where the header spells it out, as
// in "answer:english" with english first.
std::string TableBuild::Column(const std::string& field, const std::string& language) const {
    return languages.empty() || language == languages.front() ? field : field + ":" + language;
}

TableBuild TableBuild::Read(const CsvTable& table, const std::string& firstLanguage,
                            const std::vector<std::string>& known, std::vector<std::string>& problems) {
    TableBuild build;
    build.languages.push_back(firstLanguage);
    auto problem = [&](int row, const std::string& column, const std::string& what) {
        problems.push_back("row " + std::to_string(row) + (column.empty() ? "" : ", " + column) + ": " + what);
    };
    if (table.rows.empty()) {
        problems.push_back("row 1: the table is empty; its first row names the columns");
        return build;
    }

    // The header: which field and language each column holds.
    const CsvTable::Row& header = table.rows.front();
    std::map<std::pair<std::string, std::string>, size_t> columnOf;
    for (size_t i = 0; i < header.fields.size(); ++i) {
        const std::string name = Trim(header.fields[i]);
        if (name.empty()) continue;
        const size_t colon = name.find(':');
        const std::string field = name.substr(0, colon);
        // A name without a suffix means the first language, so "answer" and "answer:english" are
        // the same column when english is first, and the second of them is refused below.
        std::string language = colon == std::string::npos ? firstLanguage : name.substr(colon + 1);
        if (!Among(fields, field)) {
            problem(header.number, name, "not a column import knows (category, mode, answer, picture, riddle, wrong, "
                                         "description, group, cost; texts also as answer:LANGUAGE)");
            continue;
        }
        if (colon != std::string::npos && !Among(textFields, field)) {
            problem(header.number, name, field + " is one for every language, without \":" + language + "\"");
            continue;
        }
        if (std::find(known.begin(), known.end(), language) == known.end()) {
            problem(header.number, name, "the build has no interface texts in " + language);
            continue;
        }
        if (!columnOf.emplace(std::pair{field, language}, i).second) {
            problem(header.number, name, "a second column of the same name");
            continue;
        }
        // One column is enough to bring a language into the build, and every task then needs an
        // answer in it: a lone "group:german" makes each row report an empty answer:german.
        if (std::find(build.languages.begin(), build.languages.end(), language) == build.languages.end())
            build.languages.push_back(language);
    }
    for (const char* field : needed)
        if (!columnOf.count({field, firstLanguage})) problem(header.number, "", std::string("no column ") + field);
    // Without this stop, a header with no answer column would be reported again on every row.
    // Problems has to be empty when Read is called, or it stops here even with a good header.
    if (!problems.empty()) return build;

    std::map<std::string, size_t> categoryIndex;
    std::set<std::string> folders;
    for (size_t r = 1; r < table.rows.size(); ++r) {
        const CsvTable::Row& row = table.rows[r];
        const int number = row.number;
        if (row.fields.size() > header.fields.size())
            problem(number, "", std::to_string(row.fields.size()) + " fields, more than the header's " +
                                    std::to_string(header.fields.size()) + " columns");
        // A field without a column and a row that ends before the column both read as empty; the
        // caller decides whether that is a problem.
        auto value = [&](const char* field, const std::string& language) -> std::string {
            auto found = columnOf.find({field, language});
            if (found == columnOf.end() || found->second >= row.fields.size()) return "";
            return Trim(row.fields[found->second]);
        };
        const std::string& first = firstLanguage;

        const std::string title = value("category", first);
        if (title.empty()) {
            problem(number, "category", "empty");
            continue;
        }
        GameType mode{};
        if (!ModeByName(value("mode", first), mode)) {
            const std::string word = value("mode", first);
            problem(number, "mode", word.empty() ? "empty; one of " + ModeWords()
                                                 : "\"" + word + "\" is not a mode; one of " + ModeWords());
            continue;
        }

        // The category: made at its first row, which gives its mode, titles and group.
        auto [at, isNew] = categoryIndex.emplace(title, build.categories.size());
        if (isNew) {
            Category c;
            c.name = FolderName(title);
            // "Cats!" and "Cats?" both give cats, so the second category gets cats_2, the next one
            // cats_3. The names must differ because each is a picture folder.
            for (int k = 2; folders.count(c.name); ++k) c.name = FolderName(title) + "_" + std::to_string(k);
            folders.insert(c.name);
            c.mode = mode;
            c.firstRow = number;
            for (const auto& language : build.languages) {
                std::string localized = value("category", language);
                // An empty cell is a problem only if the language has a category column; without
                // one, the first language's title is used. Either way title gets an entry for
                // every language, which later lookups with at() depend on.
                if (localized.empty() && columnOf.count({"category", language}))
                    problem(number, build.Column("category", language), "empty");
                c.title[language] = localized.empty() ? title : localized;
                std::string group = value("group", language);
                // Without a group column for this language the first language's group stands in.
                // An empty cell in an existing column is left out of the map and caught by the
                // check at the end.
                if (group.empty() && !columnOf.count({"group", language})) group = value("group", first);
                if (!group.empty()) c.group[language] = group;
            }
            build.categories.push_back(std::move(c));
        }
        Category& category = build.categories[at->second];
        if (category.mode != mode) {
            problem(number, "mode", "the category " + title + " is played in one mode, " +
                                        std::string(modeNames[static_cast<size_t>(category.mode)].word) +
                                        " (row " + std::to_string(category.firstRow) + ")");
            continue;
        }
        for (const auto& language : build.languages) {
            std::string group = value("group", language);
            if (group.empty() && !columnOf.count({"group", language})) group = value("group", first);
            auto had = category.group.find(language);
            // Later rows may leave the group blank. If they give one, it must be the one from the
            // category's first row, so a group that first appears on a later row is a problem too.
            if (!group.empty() && (had == category.group.end() || had->second != group))
                problem(number, build.Column("group", language),
                        "the category " + title + " is in one group, given on row " + std::to_string(category.firstRow));
        }

        Task task;
        task.row = number;
        task.pictures = SplitList(value("picture", first));
        const size_t wantPictures = mode == GameType::FourImages ? 4 : 1;
        if (task.pictures.size() != wantPictures)
            problem(number, "picture",
                    task.pictures.empty()
                        ? std::string("empty")
                        : (mode == GameType::FourImages ? "four wants 4 pictures separated by \";\", found "
                                                        : "one picture per task in this mode, found ") +
                              std::to_string(task.pictures.size()));
        int32_t cost = 0;
        if (const std::string text = value("cost", first); !text.empty()) {
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), cost);
            // from_chars stops at the first character that does not fit, so the end is compared as
            // well: "12x" and "1.5" are refused, as is a number too large for int32_t. An empty
            // cell skips this and costs 0.
            if (ec != std::errc() || end != text.data() + text.size() || cost < 0 || cost > maxCost) {
                problem(number, "cost", "\"" + text + "\" is not a whole number of coins from 0 to " +
                                            std::to_string(maxCost));
                cost = 0;
            }
        }
        // The number is the task's place in its category, from 1, and is the same in every
        // language. The picture file names and the rows given for check messages count tasks the
        // same way.
        const int32_t taskNumber = static_cast<int32_t>(category.tasks.size()) + 1;
        for (const auto& language : build.languages) {
            content::TaskExample t;
            t.number = taskNumber;
            t.cost = cost;
            t.rightAnswer = value("answer", language);
            if (t.rightAnswer.empty()) problem(number, build.Column("answer", language), "empty");
            t.imageText = value("riddle", language);
            if (mode == GameType::ImageText && t.imageText.empty())
                problem(number, build.Column("riddle", language), "empty; a text task shows its riddle");
            t.imageDescription = value("description", language);
            t.wrongAnswers = SplitList(value("wrong", language));
            // The count is fixed only for choice tasks; in other modes the wrong answers are kept
            // as given, whatever their number.
            if (mode == GameType::ChoseAnAnswer && t.wrongAnswers.size() != 3)
                problem(number, build.Column("wrong", language),
                        "a choice task wants 3 wrong answers separated by \";\", found " +
                            std::to_string(t.wrongAnswers.size()));
            task.texts[language] = std::move(t);
        }
        category.tasks.push_back(std::move(task));
    }
    if (table.rows.size() == 1) problem(header.number, "", "no tasks below the header");

    // Groups are all or nothing: a browser with groups shows only the grouped categories.
    for (const Category& c : build.categories) build.groups = build.groups || !c.group.empty();
    // One group anywhere makes a group required for every category in every language. Code that
    // builds the groups can then look up a title per language without a test.
    if (build.groups)
        for (const Category& c : build.categories)
            for (const auto& language : build.languages)
                if (!c.group.count(language))
                    problem(c.firstRow, build.Column("group", language),
                            c.group.empty() ? "empty, while other categories have groups" : "empty");
    return build;
}

}  // namespace app
