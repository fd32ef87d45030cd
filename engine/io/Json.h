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
    std::string message;
    // "file: line L, column C: message"
    std::string Describe(const std::string& file) const;
};

// Parses text; on failure returns nothing and fills error with line and column.
std::optional<Json> ParseJson(std::string_view text, JsonError* error = nullptr);

// Writes compact JSON (no spaces), UTF-8 as it stands.
std::string DumpCompact(const Json& value);
// Writes indented JSON for files people read.
std::string DumpPretty(const Json& value);

// Line and column (both from 1) of a byte offset in text.
void LineAndColumn(std::string_view text, size_t offset, int& line, int& column);

}  // namespace engine
