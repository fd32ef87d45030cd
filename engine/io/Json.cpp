#include "engine/io/Json.h"

namespace engine {

std::string JsonError::Describe(const std::string& file) const {
    return file + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

void LineAndColumn(std::string_view text, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    size_t end = offset < text.size() ? offset : text.size();
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;  // count characters, not UTF-8 continuation bytes
        }
    }
}

std::optional<Json> ParseJson(std::string_view text, JsonError* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        if (error) {
            // byte is the 1-based position of the offending character
            size_t at = e.byte > 0 ? e.byte - 1 : 0;
            LineAndColumn(text, at, error->line, error->column);
            std::string what = e.what();
            auto pos = what.find("; ");
            error->message = pos == std::string::npos ? what : what.substr(pos + 2);
        }
        return std::nullopt;
    }
}

std::string DumpCompact(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string DumpPretty(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
