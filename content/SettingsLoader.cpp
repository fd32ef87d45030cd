/*
 * Matches the keys of a JSON settings file to struct members through tables built from macro
 * lists, and gathers the problems in a report instead of stopping at the first bad key. LoadAndLog
 * calls LoadFile, which reads the file and hands its text to LoadText. There ReadObject handles
 * the top level and then the nested advertising object: for a known key, Assign checks the type
 * and stores the value, then Bound holds numbers to their range. This happens on a copy, which
 * replaces the caller's settings only when no error was found or keepValidValues is set.
 */
#include "content/SettingsLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <type_traits>
#include <variant>

#include "engine/core/Hex.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Json.h"

namespace content {

namespace {

using engine::Json;

// A setting is reached through a member pointer of the kind its type needs.
template <class Record>
using Member = std::variant<int32_t Record::*, bool Record::*, float Record::*, std::string Record::*,
                            std::vector<std::string> Record::*, std::vector<engine::Color> Record::*>;

// What the loader needs to know of a setting beyond its type.
struct SettingTraits {
    // Sprites and textures are strings too, but the message says what they stand for.
    bool resource = false;
    // The range a number is held to (whole numbers also to the int32 range).
    double least = -std::numeric_limits<double>::infinity();
    double most = std::numeric_limits<double>::infinity();
};


// Ties a JSON key to the member it fills. The order of the members matters, as the tables below
// fill them by position.
template <class Record>
struct Field {
    const char* name;
    Member<Record> member;
    SettingTraits traits;
};

// A number as a message shows it: 48, 0.01, 1e+30.
template <class Number>
std::string Shown(double value) {
    // Bounds arrive as doubles, which hold an int32 exactly, so whole numbers print without a
    // fraction. For the rest, seven significant digits hide float rounding: 0.01f is about
    // 0.0099999998 as a double and is shown as 0.01.
    if constexpr (std::is_integral_v<Number>) return std::to_string(static_cast<int64_t>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

// Holds a number to its range, noting a value that was outside it.
template <class Number>
void BoundNumber(Number& value, const SettingTraits& traits, const std::string& where, SettingsReport& report) {
    // The bounds in the setting's own type, so "0.01" in the file is inside a bound of 0.01.
    const auto least = static_cast<Number>(std::max<double>(traits.least, std::numeric_limits<Number>::lowest()));
    // An unlimited setting has infinite bounds, and casting infinity to int32_t is undefined, so
    // the type's own limit is applied first. With a least of 1 and no upper bound, most becomes
    // 2147483647 and a value of 0 is raised to 1.
    const auto most = static_cast<Number>(std::min<double>(traits.most, std::numeric_limits<Number>::max()));
    const Number bounded = std::clamp(value, least, most);
    if (bounded == value) return;
    report.outOfRange.push_back(where + ": " + Shown<Number>(value) + " is outside its range " + Shown<Number>(least) +
                                " to " + Shown<Number>(most) + "; " + Shown<Number>(bounded) + " is used");
    value = static_cast<Number>(bounded);
}

// Settings that are not numbers match neither branch and stay as read. In record.**member, the
// inner star takes the member pointer out of the variant and .* applies it to the record.
template <class Record>
void Bound(const Field<Record>& field, Record& record, const std::string& where, SettingsReport& report) {
    if (auto* member = std::get_if<int32_t Record::*>(&field.member))
        BoundNumber(record.**member, field.traits, where, report);
    else if (auto* real = std::get_if<float Record::*>(&field.member))
        BoundNumber(record.**real, field.traits, where, report);
}

using D = DataManagerSettings;
using A = AdsIapSettings;

// One token gives both the JSON key and the member pointer, so the two cannot drift apart.
// Trailing arguments initialise SettingTraits in its declared order; with none, the braces are
// empty and the defaults hold.
#define PQ_MANAGER_FIELD(type, name, value, ...) Field<D>{#name, &D::name, {__VA_ARGS__}},
#define PQ_ADS_FIELD(type, name, value, ...) Field<A>{#name, &A::name, {__VA_ARGS__}},

const std::vector<Field<D>>& ManagerFields() {
    static const std::vector<Field<D>> fields = {PQ_DATA_MANAGER_SETTINGS(PQ_MANAGER_FIELD)};
    return fields;
}

const std::vector<Field<A>>& AdsFields() {
    static const std::vector<Field<A>> fields = {PQ_ADS_IAP_SETTINGS(PQ_ADS_FIELD)};
    return fields;
}

#undef PQ_MANAGER_FIELD
#undef PQ_ADS_FIELD

// Names the found type for error messages. A value written as 3.0 is parsed as a float, so it is
// called a fractional number where a whole one was expected.
const char* KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true/false";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a fractional number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        default: return "something else";
    }
}

bool IsInt32(const Json& value) {
    // The unsigned case must come first, because is_number_integer is true for unsigned values
    // too. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range test.
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max());
    if (value.is_number_integer()) {
        int64_t v = value.get<int64_t>();
        return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    }
    return false;
}

// Stores value into the field, or returns what the field expects.
template <class Record>
std::string Assign(const Field<Record>& field, const Json& value, Record& record) {
    // std::visit picks the overload by the kind of member pointer, so a new kind in Member needs
    // an overload here to compile. An empty string means the value was stored; other text
    // completes "expected ..." in the error.
    struct Visitor {
        const Json& value;
        Record& record;
        bool isResource;

        std::string operator()(int32_t Record::*m) const {
            if (!IsInt32(value)) return "a whole number between -2147483648 and 2147483647";
            record.*m = value.get<int32_t>();
            return {};
        }
        std::string operator()(bool Record::*m) const {
            if (!value.is_boolean()) return "true or false";
            record.*m = value.get<bool>();
            return {};
        }
        std::string operator()(float Record::*m) const {
            if (!value.is_number()) return "a number";
            double v = value.get<double>();
            // Tested before narrowing: 1e39 is a finite double but too large for a float, so it is
            // an error and never reaches the range check.
            if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return "a number";
            record.*m = static_cast<float>(v);
            return {};
        }
        std::string operator()(std::string Record::*m) const {
            if (!value.is_string()) return isResource ? "a resource path string (\"\" for none)" : "a string";
            record.*m = value.get<std::string>();
            return {};
        }
        std::string operator()(std::vector<std::string> Record::*m) const {
            // The list is built aside, so a bad item halfway leaves the member as it was.
            std::vector<std::string> out;
            if (!value.is_array()) return "an array of strings";
            for (const Json& item : value) {
                if (!item.is_string()) return "an array of strings";
                out.push_back(item.get<std::string>());
            }
            record.*m = std::move(out);
            return {};
        }
        std::string operator()(std::vector<engine::Color> Record::*m) const {
            const char* expected = "an array of colours \"#RRGGBB\" or \"#RRGGBBAA\"";
            std::vector<engine::Color> out;
            if (!value.is_array()) return expected;
            for (const Json& item : value) {
                engine::Color color;
                // The type test has to come first, since get_ref throws when the item is not a
                // string.
                if (!item.is_string() || !SettingsLoader::ParseColor(item.get_ref<const std::string&>(), color))
                    return expected;
                out.push_back(color);
            }
            record.*m = std::move(out);
            return {};
        }
    };
    return std::visit(Visitor{value, record, field.traits.resource}, field.member);
}

// Goes through the keys of one JSON object; a bad key is noted and the loop continues, so one run
// shows them all. prefix serves only the messages, giving names such as
// "AdsIapSettings.coinsAdReward".
template <class Record>
void ReadObject(const Json& object, const std::vector<Field<Record>>& fields, const std::string& prefix,
                const std::string& fileName, Record& record, SettingsReport& report,
                bool allowAdsObject) {
    for (const auto& [key, value] : object.items()) {
        // LoadText reads this object with its own table. Inside the nested object the flag is
        // false, so the same key there is reported as unknown.
        if (allowAdsObject && key == "AdsIapSettings") continue;
        const Field<Record>* found = nullptr;
        for (const auto& field : fields) {
            if (key == field.name) {
                found = &field;
                break;
            }
        }
        if (!found) {
            report.warnings.push_back(fileName + ": " + prefix + key + ": unknown setting, ignored");
            continue;
        }
        std::string expected = Assign(*found, value, record);
        if (!expected.empty())
            report.errors.push_back(fileName + ": " + prefix + key + ": expected " + expected + ", found " +
                                    KindOf(value));
        else
            Bound(*found, record, fileName + ": " + prefix + key, report);
    }
}

}  // namespace

bool SettingsLoader::ParseColor(std::string_view text, engine::Color& color) {
    // The length is tested first, so an empty text is refused before text[0] is read.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    // i walks the digit pairs and b the channels: "#FF8800CC" gives 255, 136, 0 and 204. With
    // "#FF8800" the loop ends after three pairs and the last byte stays 255, fully opaque.
    for (size_t i = 1, b = 0; i < text.size(); i += 2, ++b) {
        int hi = engine::HexDigitValue(text[i]);
        int lo = engine::HexDigitValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[b] = static_cast<uint8_t>(hi * 16 + lo);
    }
    // color is written only here, so a refused text leaves it unchanged.
    color = engine::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

SettingsReport SettingsLoader::LoadText(std::string_view text, const std::string& fileName,
                                        DataManagerSettings& settings, bool keepValidValues) {
    SettingsReport report;
    engine::JsonError error;
    auto json = engine::ParseJson(text, &error);
    if (!json) {
        report.errors.push_back(error.Describe(fileName));
        return report;
    }
    if (!json->is_object()) {
        report.errors.push_back(fileName + ": (top level): expected an object of settings, found " +
                                KindOf(*json));
        return report;
    }
    // Parse into a copy so a file with errors leaves the defaults untouched.
    DataManagerSettings read = settings;
    ReadObject(*json, ManagerFields(), "", fileName, read, report, true);
    if (auto ads = json->find("AdsIapSettings"); ads != json->end()) {
        if (ads->is_object())
            ReadObject(*ads, AdsFields(), "AdsIapSettings.", fileName, read.adsSettings, report, false);
        else
            report.errors.push_back(fileName + ": AdsIapSettings: expected an object of advertising settings, found " +
                                    KindOf(*ads));
    }
    // If one key has a wrong type and the others are good, settings stays unchanged by default;
    // with keepValidValues the good ones are taken and the bad key keeps its earlier value. Text
    // that is not a JSON object has already returned above, whatever the flag says.
    if (report.Ok() || keepValidValues) settings = std::move(read);
    return report;
}

SettingsReport SettingsLoader::LoadFile(const std::string& path, const std::string& fileName,
                                        DataManagerSettings& settings, bool keepValidValues) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        SettingsReport report;
        // A missing file adds a warning and no error, so Ok() stays true and the start goes on. A
        // file that exists but cannot be read is an error.
        report.missing = true;
        report.warnings.push_back(fileName + ": file not found, the built-in defaults are used");
        return report;
    }
    std::string text;
    std::string readError;
    if (!engine::AtomicFile::Read(path, text, &readError, engine::FileLimits::settings)) {
        SettingsReport report;
        report.errors.push_back(fileName + ": cannot be read (" + readError + ")");
        return report;
    }
    return LoadText(text, fileName, settings, keepValidValues);
}

bool SettingsLoader::LoadAndLog(const std::string& path, DataManagerSettings& settings) {
    // The path doubles as the name in messages. keepValidValues stays false, so a false result
    // leaves settings as they were.
    SettingsReport report = LoadFile(path, path, settings);
    for (const auto& line : report.warnings) engine::Log::Warning(line);
    for (const auto& line : report.outOfRange) engine::Log::Warning(line);
    for (const auto& line : report.errors) engine::Log::Error(line);
    return report.Ok();
}

}  // namespace content
