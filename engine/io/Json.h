#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// JSON values whose objects keep their keys in insertion order, so a record
// written field by field comes out in declaration order.
using Json = nlohmann::ordered_json;

// Where a parse stopped, for messages that point an author at the spot.
struct JsonError {
    int line = 0;
    int column = 0;
    // The value the parse was in when it stopped ("levelsInfo[0].coinsCount"),
    // empty at the top level.
    std::string field;
    std::string message;
    // "file: line L, column C: field: message"
    std::string Describe(const std::string& file) const;
    // "line L, column C: field: message"
    std::string Where() const;
};

// Deeper nesting than this is refused: nothing the game reads comes close, and
// writing or copying a value walks it recursively.
constexpr int maxJsonDepth = 64;

// Parses text; on failure (bad syntax, a number out of range, nesting deeper
// than maxJsonDepth) returns nothing and fills error with line, column and field.
// Never throws on any input.
std::optional<Json> ParseJson(std::string_view text, JsonError* error = nullptr);

// Writes compact JSON (no spaces), UTF-8 as it stands.
std::string DumpCompact(const Json& value);
// Writes indented JSON for files people read.
std::string DumpPretty(const Json& value);

// Line and column (both from 1) of a byte offset in text.
void LineAndColumn(std::string_view text, size_t offset, int& line, int& column);

}  // namespace engine
