/*
 * Turns the player's save into compact JSON and back, brings its values into range and tells
 * whether one save covers another. ToJson drives Writer, which appends everything to one string;
 * FromJson parses the text and lets Reader copy the values out of the tree. A wrong type in the
 * coins, the ads flag or a level record rejects the whole save, while the statistics are read
 * leniently. FromJson checks types only: ranges and repeated categories are the work of Bound, a
 * separate call. Bound, Equals and ToJson dereference every entry of levelsInfo, so none may be
 * null.
 */
#include "content/DataToSave.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "engine/core/Utf8.h"

#include "engine/io/Json.h"

namespace content {

namespace {

using engine::Json;

// The save is written on every level and pause, so it is put together by hand
// rather than through a JSON tree; the text is what the engine's compact JSON
// writer gives for the same record.
class Writer {
public:
    // The JSON built so far. Its last character is also the only state Separate needs, so there is
    // no record of nesting depth.
    std::string text;

    // A comma goes before every member and element but the first.
    void Separate() {
        // Key and the array loops call this; Int, Bool and String do not, because a value after a
        // key must follow the colon directly. A text value ending in a bracket cannot mislead the
        // test, since its closing quote comes last.
        if (!text.empty() && text.back() != '{' && text.back() != '[') text += ',';
    }
    template <size_t N>
    void Key(const char (&key)[N]) {
        // Keys are written without escaping, so they must be plain literals. N counts the
        // literal's ending zero, hence N - 1: for "ads" N is 4 and three characters are copied.
        Separate();
        text += '"';
        text.append(key, N - 1);
        text.append("\":", 2);
    }
    void Int(int32_t value) {
        // The longest value, -2147483648, takes 11 characters. to_chars writes no ending zero, so
        // the text is appended up to the returned end.
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text.append(digits, end);
    }
    void Bool(bool value) { text += value ? "true" : "false"; }
    // Copies stretches of plain bytes in one go and stops only at those that need escaping. For
    // a"b it appends a, then the escaped quote, then b after the loop.
    void String(const std::string& value) {
        if (!engine::IsValidUtf8(value)) {
            // Broken bytes come out as U+FFFD, as the JSON writer does it.
            text += engine::DumpCompact(Json(value));
            return;
        }
        text += '"';
        size_t run = 0;  // start of the bytes that need no escaping
        for (size_t i = 0; i < value.size(); ++i) {
            // Without the unsigned cast, bytes of multi-byte letters could be negative where char
            // is signed, and would be taken for control characters.
            auto c = static_cast<unsigned char>(value[i]);
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            text.append(value, run, i - run);
            // The next stretch starts after the escaped byte, so that byte is not copied a second
            // time.
            run = i + 1;
            switch (c) {
                case '"': text += "\\\""; break;
                case '\\': text += "\\\\"; break;
                case '\b': text += "\\b"; break;
                case '\f': text += "\\f"; break;
                case '\n': text += "\\n"; break;
                case '\r': text += "\\r"; break;
                case '\t': text += "\\t"; break;
                default: {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    text += escaped;
                }
            }
        }
        text.append(value, run, value.size() - run);
        text += '"';
    }

    // Writes one element of levelsInfo. Unset planks are written as [] and an unset mask as "",
    // and Reader::Level turns both back into unset, so an empty value and a missing one are the
    // same after a round trip. A new field needs a line here and one in Reader::Level under the
    // same key.
    void Level(const LevelInfo& info) {
        Separate();
        text += '{';
        Key("directoryName");
        String(info.directoryName);
        Key("currentLevel");
        Int(info.currentLevel);
        Key("lettersOppened");
        Int(info.lettersOppened);
        Key("isLettersRemoved");
        Bool(info.isLettersRemoved);
        Key("openedPictures");
        Int(info.openedPictures);
        Key("openedPlanks");
        text += '[';
        for (int32_t plank : info.openedPlanks.value_or(std::vector<int32_t>{})) {
            Separate();
            Int(plank);
        }
        text += ']';
        Key("maskPath");
        String(info.maskPath.value_or(std::string()));
        Key("disclosedAnswers");
        text += '[';
        for (const auto& answer : info.disclosedAnswers) {
            Separate();
            String(answer);
        }
        text += ']';
        Key("chanseUsed");
        Bool(info.chanseUsed);
        Key("levelBet");
        Int(info.levelBet);
        text += '}';
    }

    // The position in the array is the meaning of a count, so the elements are written in index
    // order, zeros included.
    template <size_t N>
    void Counts(const std::array<int32_t, N>& counts) {
        text += '[';
        for (int32_t count : counts) {
            Separate();
            Int(count);
        }
        text += ']';
    }

    // Comes after the closing bracket of levelsInfo, where Key adds the comma.
    void Stats(const PlayerStats& stats) {
        Key("stats");
        text += '{';
        Key("solved");
        Counts(stats.solved);
        Key("hints");
        Counts(stats.hints);
        Key("coinsEarned");
        Int(stats.coinsEarned);
        Key("coinsSpent");
        Int(stats.coinsSpent);
        Key("longestStreak");
        Int(stats.longestStreak);
        Key("secondsPlayed");
        Int(stats.secondsPlayed);
        text += '}';
    }
};

// Reading stops at the first value of the wrong type; where says which one.
struct Reader {
    // Set only by Fail, for example "levelsInfo[2].currentLevel: expected a 32-bit whole number".
    // FromJson puts it in its error text.
    std::string where;

    // Returns false in every case, so a reading method can return the call directly and end the
    // chain of && it stands in.
    bool Fail(const std::string& key, const char* expected) {
        where = key + ": expected " + expected;
        return false;
    }

    // A missing key succeeds and leaves out at its default, so saves without the field still load.
    // A null is a wrong type here and in Bool, whereas String, Strings and Ints treat it as
    // missing.
    bool Int(const Json& object, const char* key, int32_t& out, const std::string& at) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        bool ok = false;
        // Unsigned values are tested first and compared as uint64_t, because one above the signed
        // 64-bit range would change its value if read as int64_t. 2147483647 passes, 2147483648
        // fails, and a fraction such as 2.5 matches neither branch and fails too.
        if (it->is_number_unsigned()) ok = it->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max());
        else if (it->is_number_integer()) {
            int64_t v = it->get<int64_t>();
            ok = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
        }
        if (!ok) return Fail(at + key, "a 32-bit whole number");
        out = it->get<int32_t>();
        return true;
    }

    bool Bool(const Json& object, const char* key, bool& out, const std::string& at) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return Fail(at + key, "true or false");
        out = it->get<bool>();
        return true;
    }

    bool String(const Json& object, const char* key, std::string& out, const std::string& at) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_string()) return Fail(at + key, "a string");
        out = it->get<std::string>();
        return true;
    }

    // Items are appended as they are read, so a failure can leave some of them in out. This does
    // no harm because FromJson then drops the whole save.
    bool Strings(const Json& object, const char* key, std::vector<std::string>& out, const std::string& at) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_array()) return Fail(at + key, "an array of strings");
        for (const Json& item : *it) {
            if (!item.is_string()) return Fail(at + key, "an array of strings");
            out.push_back(item.get<std::string>());
        }
        return true;
    }

    bool Ints(const Json& object, const char* key, std::optional<std::vector<int32_t>>& out, const std::string& at) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_array()) return Fail(at + key, "an array of whole numbers");
        std::vector<int32_t> values;
        for (const Json& item : *it) {
            bool ok = item.is_number_integer() &&
                      (item.is_number_unsigned()
                           ? item.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                           : item.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                 item.get<int64_t>() <= std::numeric_limits<int32_t>::max());
            if (!ok) return Fail(at + key, "an array of whole numbers");
            values.push_back(item.get<int32_t>());
        }
        // An empty array leaves out unset rather than holding an empty list.
        if (!values.empty()) out = std::move(values);
        return true;
    }

    // at is the path of the record with a dot at its end, such as "levelsInfo[2].", ready for a
    // key to be added; the dot is cut off when the record itself is not an object.
    bool Level(const Json& value, LevelInfo& info, const std::string& at) {
        if (!value.is_object()) return Fail(at.substr(0, at.size() - 1), "an object");
        std::string mask;
        // The chain runs left to right and stops at the first failure, so the error names the
        // first bad field in this order.
        bool ok = String(value, "directoryName", info.directoryName, at) &&
                  Int(value, "currentLevel", info.currentLevel, at) &&
                  Int(value, "lettersOppened", info.lettersOppened, at) &&
                  Bool(value, "isLettersRemoved", info.isLettersRemoved, at) &&
                  Int(value, "openedPictures", info.openedPictures, at) &&
                  Ints(value, "openedPlanks", info.openedPlanks, at) &&
                  String(value, "maskPath", mask, at) &&
                  Strings(value, "disclosedAnswers", info.disclosedAnswers, at) &&
                  Bool(value, "chanseUsed", info.chanseUsed, at) &&
                  Int(value, "levelBet", info.levelBet, at);
        // The mask is read into a plain string first, so that an empty path can leave the optional
        // unset.
        if (!mask.empty()) info.maskPath = std::move(mask);
        return ok;
    }

    // A whole number in 32 bits, or 0.
    static int32_t Count(const Json& value) {
        // Too large a number is held at the limit instead of refused: 3000000000 becomes
        // 2147483647. A negative one stays negative until Bound raises it to 0, and text, null or
        // a fraction gives 0.
        if (value.is_number_unsigned())
            return static_cast<int32_t>(std::min<uint64_t>(value.get<uint64_t>(), std::numeric_limits<int32_t>::max()));
        if (value.is_number_integer())
            return static_cast<int32_t>(std::clamp<int64_t>(value.get<int64_t>(), std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
        return 0;
    }
    // Reads as many elements as both sides have. An array of 3 read into 5 places fills the first
    // three and leaves the others at their defaults; extra elements are ignored.
    template <size_t N>
    static void Counts(const Json& object, const char* key, std::array<int32_t, N>& out) {
        auto it = object.find(key);
        if (it == object.end() || !it->is_array()) return;
        for (size_t i = 0; i < N && i < it->size(); ++i) out[i] = Count((*it)[i]);
    }
    static void Count(const Json& object, const char* key, int32_t& out) {
        auto it = object.find(key);
        if (it != object.end()) out = Count(*it);
    }
    // Returns no result, so damaged statistics cannot make FromJson reject the player's levels and
    // coins.
    static void Stats(const Json& save, PlayerStats& stats) {
        auto it = save.find("stats");
        if (it == save.end() || !it->is_object()) return;
        Counts(*it, "solved", stats.solved);
        Counts(*it, "hints", stats.hints);
        Count(*it, "coinsEarned", stats.coinsEarned);
        Count(*it, "coinsSpent", stats.coinsSpent);
        Count(*it, "longestStreak", stats.longestStreak);
        Count(*it, "secondsPlayed", stats.secondsPlayed);
    }
};

}  // namespace

// Returns one message for each correction, and an empty list when nothing had to change. Coins of
// -5 give "coinsCount -5 is outside 0 to 2147483647; 0 is used".
std::vector<std::string> DataToSave::Bound() {
    std::vector<std::string> changed;
    auto hold = [&](const std::string& where, const char* key, int32_t& value, int32_t least, int32_t most) {
        int32_t bounded = std::clamp(value, least, most);
        if (bounded == value) return;
        changed.push_back(where + key + " " + std::to_string(value) + " is outside " + std::to_string(least) + " to " +
                          std::to_string(most) + "; " + std::to_string(bounded) + " is used");
        value = bounded;
    };
    const int32_t most = std::numeric_limits<int32_t>::max();
    hold("", "coinsCount", coinsCount, 0, most);
    for (size_t i = 0; i < stats.solved.size(); ++i)
        hold("stats.solved[" + std::to_string(i) + "]", "", stats.solved[i], 0, most);
    for (size_t i = 0; i < stats.hints.size(); ++i)
        hold("stats.hints[" + std::to_string(i) + "]", "", stats.hints[i], 0, most);
    hold("stats.", "coinsEarned", stats.coinsEarned, 0, most);
    hold("stats.", "coinsSpent", stats.coinsSpent, 0, most);
    hold("stats.", "longestStreak", stats.longestStreak, 0, most);
    hold("stats.", "secondsPlayed", stats.secondsPlayed, 0, most);
    for (size_t i = 0; i < levelsInfo.size(); ++i) {
        LevelInfo& info = *levelsInfo[i];
        std::string where = "levelsInfo[" + std::to_string(i) + "] (" + info.directoryName + "): ";
        // The least is 1 because task numbers start there. The number of tasks is not known here,
        // so the upper end is left to DataManager::HoldToTasks.
        hold(where, "currentLevel", info.currentLevel, 1, most);
        hold(where, "lettersOppened", info.lettersOppened, 0, most);
        hold(where, "openedPictures", info.openedPictures, 0, most);
        hold(where, "levelBet", info.levelBet, 0, maxBet);
        if (info.openedPlanks) {
            // Planks are numbered within a grid of at most 32 x 32 (from 0 or from 1).
            auto& planks = *info.openedPlanks;
            size_t before = planks.size();
            std::erase_if(planks, [](int32_t plank) { return plank < 0 || plank > 32 * 32; });
            if (planks.size() != before)
                changed.push_back(where + "openedPlanks: " + std::to_string(before - planks.size()) +
                                  " plank number(s) outside 0 to 1024 dropped");
        }
    }
    // A category saved twice keeps its more advanced record (the first of two as far along).
    std::unordered_map<std::string, size_t> kept;
    std::vector<std::shared_ptr<LevelInfo>> unique;
    unique.reserve(levelsInfo.size());
    for (auto& info : levelsInfo) {
        // emplace leaves an existing entry alone, so for a repeated name it gives the place of the
        // first record. Records of A at task 3, B at 1 and A at 5 end as A at 5, then B at 1: the
        // order of first appearance stays.
        auto [at, fresh] = kept.emplace(info->directoryName, unique.size());
        if (fresh) {
            unique.push_back(std::move(info));
            continue;
        }
        std::shared_ptr<LevelInfo>& first = unique[at->second];
        // The numbers compared are already in range, since the loop above has run. After the move
        // info is null, which is why the message below reads first.
        if (info->currentLevel > first->currentLevel) first = std::move(info);
        changed.push_back("levelsInfo: category " + first->directoryName + " is saved twice; the record at task " +
                          std::to_string(first->currentLevel) + " is kept");
    }
    levelsInfo = std::move(unique);
    return changed;
}

// Despite the name this is a one-way test: true when this save has every category of other, at
// least as far along. With A at 5 and B at 2 here and A at 4 there it is true, and false the other
// way round. Coins, the ads flag and statistics are not compared, and an other without records is
// covered by any save.
bool DataToSave::Equals(const DataToSave& other) const {
    for (const auto& theirs : other.levelsInfo) {
        bool held = false;
        for (const auto& mine : levelsInfo) {
            if (mine->directoryName != theirs->directoryName) continue;
            held = true;
            if (mine->currentLevel < theirs->currentLevel) return false;
        }
        if (!held) return false;
    }
    return true;
}

std::string DataToSave::ToJson() const {
    Writer out;
    // An estimate that saves regrowing the string; longer records still fit, since it grows as
    // needed.
    out.text.reserve(64 + levelsInfo.size() * 240);
    out.text += '{';
    out.Key("coinsCount");
    out.Int(coinsCount);
    out.Key("ads");
    out.Bool(ads);
    out.Key("levelsInfo");
    out.text += '[';
    for (const auto& info : levelsInfo) out.Level(*info);
    out.text += ']';
    // Empty statistics leave the key out altogether, and a missing key reads back as the defaults.
    if (!stats.Empty()) out.Stats(stats);
    out.text += '}';
    // text is a member of a local object, so without the move the return would copy it.
    return std::move(out.text);
}

// Gives a complete save or nothing, never a partly read one. error may be null; otherwise it is
// written only on failure and tells broken JSON from wrong types.
std::optional<DataToSave> DataToSave::FromJson(std::string_view text, std::string* error) {
    engine::JsonError parseError;
    auto json = engine::ParseJson(text, &parseError);
    if (!json) {
        if (error) *error = "not JSON (" + parseError.Where() + ")";
        return std::nullopt;
    }
    Reader reader;
    DataToSave save;
    // Fail runs only when the top level is not an object; its false result then skips the reads
    // below.
    bool ok = json->is_object() || reader.Fail("(top level)", "an object");
    ok = ok && reader.Int(*json, "coinsCount", save.coinsCount, "") && reader.Bool(*json, "ads", save.ads, "");
    if (ok) {
        auto list = json->find("levelsInfo");
        // A missing or null list is accepted and gives a save without categories.
        if (list != json->end() && !list->is_null()) {
            if (!list->is_array()) ok = reader.Fail("levelsInfo", "an array of records");
            // ok is tested before the size, so a list that is not an array is not walked and the
            // loop ends at the first bad record.
            for (size_t i = 0; ok && i < list->size(); ++i) {
                auto info = std::make_shared<LevelInfo>();
                ok = reader.Level((*list)[i], *info, "levelsInfo[" + std::to_string(i) + "].");
                save.levelsInfo.push_back(std::move(info));
            }
        }
    }
    if (!ok) {
        if (error) *error = "wrong types (" + reader.where + ")";
        return std::nullopt;
    }
    // Read only once the rest has passed, when the top level is known to be an object.
    Reader::Stats(*json, save.stats);
    return save;
}

}  // namespace content
