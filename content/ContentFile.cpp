/*
 * Reads a language's content from JSON into LocalizationData, writes it back, and turns its text
 * list into a lookup table. Parse lets simdjson build the DOM, then a Builder walks it from Root
 * down, passing along where it is for the messages. A value of the wrong type adds an error and
 * the walk goes on, so one run can report several mistakes, but a single error makes Parse return
 * nothing. Unknown keys only add warnings. Write emits the keys that Builder reads, so the two
 * must change together.
 */
#include "content/ContentFile.h"

#include <limits>

#include <simdjson.h>

#include "engine/core/Utf8.h"
#include "engine/io/Json.h"

namespace content {

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// The phrases complete "found ..." in messages. Both integer types share one wording, since the
// DOM uses UINT64 just for values too large for int64.
const char* KindOf(element value) {
    switch (value.type()) {
        case element_type::ARRAY: return "an array";
        case element_type::OBJECT: return "an object";
        case element_type::INT64:
        case element_type::UINT64: return "a whole number";
        case element_type::DOUBLE: return "a fractional number";
        case element_type::STRING: return "a string";
        case element_type::BOOL: return "true/false";
        case element_type::NULL_VALUE: return "null";
    }
    return "something else";
}

// Where a value sits, turned into text only when there is something to report:
// "tasksData[2]", "animals, task 3", "randomLetters[0]".
struct Where {
    // A view, not a copy: the literal or category name it points at must outlive this Where.
    std::string_view base;
    // Counted from 1, so 0 means no task; index counts from 0 and needs -1 for none.
    size_t task = 0;
    long index = -1;

    // Both parts can appear together: task 3 of a nameless category at index 2 reads
    // "tasksData[2], task 3".
    std::string Text() const {
        std::string text(base);
        if (index >= 0) text += "[" + std::to_string(index) + "]";
        if (task > 0) text += ", task " + std::to_string(task);
        return text;
    }
};

// Turns the DOM into records, noting every value of the wrong type with where it is.
class Builder {
public:
    Builder(const std::string& fileName_, ContentReport& report_) : fileName(fileName_), report(report_) {}

    bool Root(element root, LocalizationData& data) {
        const Where top{"(top level)"};
        object fields;
        // simdjson's get returns an error code, so a true condition is the failure branch, here
        // and in the methods below.
        if (root.get_object().get(fields)) {
            Error(top, std::string("expected an object, found ") + KindOf(root));
            return false;
        }
        for (auto [key, value] : fields) {
            if (key == "tasksData") Categories(value, data.tasksData);
            else if (key == "gameItems") Items(value, data.gameItems);
            else if (key == "subCategories") Groups(value, data.subCategories);
            else if (key == "randomLetters") Letters(value, data.randomLetters);
            else Unknown(top, key);
        }
        return report.errors.size() == errorsBefore;
    }

private:
    const std::string& fileName;
    ContentReport& report;
    // Taken at construction because the caller's report may already hold errors from other files.
    // It must stay declared after report, since members are initialised in declaration order.
    size_t errorsBefore = report.errors.size();

    void Error(const Where& where, const std::string& what) {
        report.errors.push_back(fileName + ": " + where.Text() + ": " + what);
    }
    void Unknown(const Where& where, std::string_view key) {
        report.warnings.push_back(fileName + ": " + where.Text() + ": unknown key \"" + std::string(key) +
                                  "\", ignored");
    }
    void Expected(const Where& where, std::string_view key, const char* expected, element value) {
        Error(where, std::string(key) + ": expected " + expected + ", found " + KindOf(value));
    }

    // Where this is asked, null counts as a missing value and leaves the field unchanged. Int,
    // Categories and Records do not ask, so null is an error for numbers, tasksData and gameItems.
    static bool IsAbsent(element value) { return value.type() == element_type::NULL_VALUE; }

    void Int(element value, int32_t& out, const Where& where, std::string_view key) {
        int64_t v = 0;
        // get_int64 refuses fractions, even 3.0, and integers beyond 64 bits; the range test then
        // stops 2147483648, which the cast below could not preserve.
        if (value.get_int64().get(v) || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max())
            return Expected(where, key, "a 32-bit whole number", value);
        out = static_cast<int32_t>(v);
    }

    void String(element value, std::string& out, const Where& where, std::string_view key) {
        if (IsAbsent(value)) return;
        std::string_view text;
        if (value.get_string().get(text)) return Expected(where, key, "a string", value);
        // The view points into the parser's buffers, which the next parse reuses, so the text must
        // be copied out.
        out.assign(text);
    }

    void Strings(element value, std::vector<std::string>& out, const Where& where, std::string_view key) {
        if (IsAbsent(value)) return;
        array items;
        if (value.get_array().get(items)) return Expected(where, key, "an array of strings", value);
        // Should the key occur twice, the later array replaces the earlier one.
        out.clear();
        out.reserve(items.size());
        for (element item : items) {
            std::string_view text;
            // The first bad entry ends the list, so a list reports one error at most. Entries
            // already copied stay in out, but Parse then drops the whole result.
            if (item.get_string().get(text)) return Expected(where, key, "an array of strings", item);
            out.emplace_back(text);
        }
    }

    void Categories(element value, std::vector<TasksDictionary>& out) {
        array items;
        if (value.get_array().get(items))
            return Expected(Where{"(top level)"}, "tasksData", "an array of categories", value);
        out.reserve(items.size());
        long index = 0;
        for (element item : items) Category(item, out.emplace_back(), index++);
    }

    void Category(element value, TasksDictionary& category, long index) {
        Where where{"tasksData", 0, index};
        object fields;
        if (value.get_object().get(fields)) {
            Error(where, std::string("expected a category object, found ") + KindOf(value));
            return;
        }
        // Messages name the category once its name is known; the tasks come after it.
        element levels;
        // Levels is set aside and read after the loop, so a file with Levels ahead of name still
        // gets "animals, task 3". The flag is needed because a default-constructed element refers
        // to no value and must not be queried.
        bool hasLevels = false;
        for (auto [key, field] : fields) {
            if (key == "name") {
                String(field, category.name, where, key);
                // Replacing the whole Where also drops the index, giving "animals" and not
                // "animals[2]". An empty or null name keeps the position.
                if (!category.name.empty()) where = Where{category.name};
            } else if (key == "localizedName") String(field, category.localizedName, where, key);
            else if (key == "gameType") {
                int32_t type = 0;
                Int(field, type, where, key);
                // Any 32-bit number passes; parsing does not test whether it is a known mode.
                category.gameType = static_cast<GameType>(type);
            } else if (key == "orderNumber") Int(field, category.orderNumber, where, key);
            else if (key == "Levels") {
                levels = field;
                hasLevels = true;
            } else Unknown(where, key);
        }
        if (hasLevels) Tasks(levels, category.Levels, where);
    }

    void Tasks(element value, std::vector<TaskExample>& out, const Where& category) {
        if (IsAbsent(value)) return;
        array items;
        if (value.get_array().get(items)) return Expected(category, "Levels", "an array of tasks", value);
        out.reserve(items.size());
        // A copy, so counting tasks leaves the category's own place alone. The count rises before
        // each Task call, making the first one task 1 whatever its number field says.
        Where where = category;
        for (element item : items) {
            ++where.task;
            Task(item, out.emplace_back(), where);
        }
    }

    void Task(element value, TaskExample& task, const Where& where) {
        object fields;
        if (value.get_object().get(fields)) {
            Error(where, std::string("expected a task object, found ") + KindOf(value));
            return;
        }
        for (auto [key, field] : fields) {
            if (key == "number") Int(field, task.number, where, key);
            else if (key == "rightAnswer") String(field, task.rightAnswer, where, key);
            else if (key == "imageText") String(field, task.imageText, where, key);
            else if (key == "imageDescription") String(field, task.imageDescription, where, key);
            else if (key == "wrongAnswers") Strings(field, task.wrongAnswers, where, key);
            else if (key == "cost") Int(field, task.cost, where, key);
            else Unknown(where, key);
        }
    }

    // An array of records under a top-level key: each object is filled in by
    // fill(fields, record, where); anything else in the array is an error.
    template <class Record, class Fill>
    void Records(element value, std::vector<Record>& out, const char* key, const char* arrayOf, const char* objectOf,
                 Fill fill) {
        array items;
        if (value.get_array().get(items)) return Expected(Where{"(top level)"}, key, arrayOf, value);
        Where where{key, 0, 0};
        for (element item : items) {
            object fields;
            if (item.get_object().get(fields))
                Error(where, std::string("expected ") + objectOf + ", found " + KindOf(item));
            else
                fill(fields, out.emplace_back(), where);
            // Bad elements count too, so later messages keep the true position in the file.
            ++where.index;
        }
    }

    void Items(element value, std::vector<LocalizationItem>& out) {
        Records(value, out, "gameItems", "an array of texts", "a text object",
                [this](object fields, LocalizationItem& text, const Where& where) {
                    for (auto [key, field] : fields) {
                        if (key == "key") {
                            int32_t number = 0;
                            Int(field, number, where, key);
                            text.key = static_cast<ElementType>(number);
                        } else if (key == "value") String(field, text.value, where, key);
                        else Unknown(where, key);
                    }
                });
    }

    void Groups(element value, std::vector<SubCategories>& out) {
        if (IsAbsent(value)) return;
        Records(value, out, "subCategories", "an array of groups", "a group object",
                [this](object fields, SubCategories& group, const Where& where) {
                    for (auto [key, field] : fields) {
                        if (key == "iconName") String(field, group.iconName, where, key);
                        else if (key == "localizedTitle") String(field, group.localizedTitle, where, key);
                        else if (key == "subcategories") Strings(field, group.subcategories, where, key);
                        else Unknown(where, key);
                    }
                });
    }

    // A letter may be written as 65 or "A"; both store the same UTF-16 unit.
    void Letters(element value, std::vector<char16_t>& out) {
        if (IsAbsent(value)) return;
        array items;
        if (value.get_array().get(items))
            return Expected(Where{"(top level)"}, "randomLetters", "an array of letters", value);
        out.reserve(items.size());
        Where where{"randomLetters", 0, 0};
        for (element item : items) {
            char32_t letter = 0;
            bool ok = false;
            int64_t number = 0;
            std::string_view text;
            if (!item.get_int64().get(number)) {
                // Zero, negatives and numbers above one UTF-16 unit are refused: 128512 would lose
                // its high bits in the char16_t cast.
                ok = number > 0 && number <= 0xFFFF;
                letter = static_cast<char32_t>(number);
            } else if (!item.get_string().get(text)) {
                std::u32string letters = engine::Utf8ToU32(text);
                // The string must decode to exactly one code point, so "AB" fails, as does a
                // character above 0xFFFF, which takes two UTF-16 units.
                ok = letters.size() == 1 && letters[0] <= 0xFFFF;
                if (ok) letter = letters[0];
            }
            // These are surrogates, halves of a pair that stand for no character alone, so 55357
            // is refused although it fits in 16 bits.
            ok = ok && !(letter >= 0xD800 && letter <= 0xDFFF);
            if (ok) out.push_back(static_cast<char16_t>(letter));
            else Error(where, "expected a letter: its UTF-16 number or a one-character string");
            ++where.index;
        }
    }
};

}  // namespace

std::optional<LocalizationData> ContentFile::Parse(std::string_view text, const std::string& fileName,
                                                   ContentReport& report) {
    // One parser for the whole run keeps its buffers between language changes.
    static simdjson::dom::parser parser;
    // Editors on some systems start UTF-8 files with a byte-order mark; it is not content.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Refers into the static parser and is valid until its next parse, so two Parse calls must not
    // run at the same time.
    element root;
    if (auto error = parser.parse(text.data(), text.size()).get(root)) {
        // The second parser runs just on failure, for its own description of the mistake. If it
        // accepts text that simdjson refused, simdjson's message is reported instead.
        engine::JsonError where;
        if (!engine::ParseJson(text, &where))
            report.errors.push_back(where.Describe(fileName));
        else
            report.errors.push_back(fileName + ": not readable JSON: " + simdjson::error_message(error));
        return std::nullopt;
    }
    LocalizationData data;
    if (!Builder(fileName, report).Root(root, data)) return std::nullopt;
    return data;
}

std::string ContentFile::Write(const LocalizationData& data) {
    using engine::Json;
    Json root = Json::object();
    // Starting from an explicit array makes an empty list come out as [], which Categories
    // accepts; it would report null as an error.
    Json categories = Json::array();
    for (const auto& category : data.tasksData) {
        Json c = Json::object();
        c["name"] = category.name;
        c["localizedName"] = category.localizedName;
        // Enums go out as plain numbers, the form Int reads back.
        c["gameType"] = static_cast<int32_t>(category.gameType);
        c["orderNumber"] = category.orderNumber;
        Json levels = Json::array();
        for (const auto& task : category.Levels) {
            Json t = Json::object();
            t["number"] = task.number;
            t["rightAnswer"] = task.rightAnswer;
            t["imageText"] = task.imageText;
            t["imageDescription"] = task.imageDescription;
            t["wrongAnswers"] = task.wrongAnswers;
            t["cost"] = task.cost;
            levels.push_back(std::move(t));
        }
        c["Levels"] = std::move(levels);
        categories.push_back(std::move(c));
    }
    root["tasksData"] = std::move(categories);
    Json items = Json::array();
    for (const auto& item : data.gameItems) {
        Json i = Json::object();
        i["key"] = static_cast<int32_t>(item.key);
        i["value"] = item.value;
        items.push_back(std::move(i));
    }
    root["gameItems"] = std::move(items);
    Json groups = Json::array();
    for (const auto& group : data.subCategories) {
        Json g = Json::object();
        g["iconName"] = group.iconName;
        g["localizedTitle"] = group.localizedTitle;
        g["subcategories"] = group.subcategories;
        groups.push_back(std::move(g));
    }
    root["subCategories"] = std::move(groups);
    Json letters = Json::array();
    // Letters go out as numbers: u'A' becomes 65, one of the two forms Letters reads.
    for (char16_t letter : data.randomLetters) letters.push_back(static_cast<int32_t>(letter));
    root["randomLetters"] = std::move(letters);
    return engine::DumpPretty(root);
}

std::map<ElementType, std::string> ContentFile::TextMap(const std::vector<LocalizationItem>& items,
                                                        const std::string& fileName,
                                                        std::vector<std::string>& warnings) {
    std::map<ElementType, std::string> texts;
    for (const auto& item : items) {
        // emplace leaves an existing entry alone and returns false in second. With key 5 given as
        // "Play" and then "Start", the map keeps "Play" and one warning names key 5.
        if (!texts.emplace(item.key, item.value).second)
            warnings.push_back(fileName + ": gameItems: key " + std::to_string(static_cast<int32_t>(item.key)) +
                               " repeated, the first text is kept");
    }
    return texts;
}

}  // namespace content
