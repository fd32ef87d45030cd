#include "engine/io/Json.h"

#include <vector>

namespace engine {

namespace {

// Follows a parse event by event only to say where it failed: the path of keys
// and indices down to the value, and the library's reason. Used on the second
// pass over text that did not parse, so the common path builds one tree only.
class FaultFinder : public nlohmann::json_sax<Json> {
public:
    size_t position = 0;
    std::string token;
    std::string reason;
    bool outOfRange = false;

    std::string Path() const {
        std::string path;
        for (const Frame& frame : frames) {
            if (frame.isArray) path += "[" + std::to_string(frame.index) + "]";
            else if (!frame.key.empty()) path += (path.empty() ? "" : ".") + frame.key;
        }
        return path;
    }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        frames.push_back({false, 0, {}});
        return true;
    }
    bool key(string_t& name) override {
        frames.back().key = name;
        return true;
    }
    bool end_object() override { return End(); }
    bool start_array(std::size_t) override {
        frames.push_back({true, 0, {}});
        return true;
    }
    bool end_array() override { return End(); }
    bool parse_error(std::size_t at, const std::string& lastToken, const nlohmann::detail::exception& e) override {
        position = at;
        token = lastToken;
        outOfRange = e.id == 406;
        reason = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> "syntax error ..."
        if (auto close = reason.find("] "); close != std::string::npos) reason.erase(0, close + 2);
        if (reason.rfind("parse error", 0) == 0)
            if (auto colon = reason.find(": "); colon != std::string::npos) reason.erase(0, colon + 2);
        return false;
    }

private:
    struct Frame {
        bool isArray;
        size_t index = 0;
        std::string key;
    };
    std::vector<Frame> frames;

    bool Value() {
        if (!frames.empty() && frames.back().isArray) ++frames.back().index;
        return true;
    }
    bool End() {
        frames.pop_back();
        return Value();
    }
};

// The offset of the bracket that opens level maxJsonDepth + 1, or npos when the
// text never nests that deep. Brackets inside strings do not count.
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::string JsonError::Where() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
           (field.empty() ? "" : field + ": ") + message;
}

std::string JsonError::Describe(const std::string& file) const { return file + ": " + Where(); }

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
    if (size_t deep = TooDeepAt(text); deep != std::string_view::npos) {
        if (error) {
            LineAndColumn(text, deep, error->line, error->column);
            error->field.clear();
            error->message = "nested deeper than " + std::to_string(maxJsonDepth) + " levels";
        }
        return std::nullopt;
    }
    // Without exceptions the parser reports every fault, a number out of range
    // included, as a discarded value.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!value.is_discarded()) return value;
    if (error) {
        FaultFinder finder;
        Json::sax_parse(text.begin(), text.end(), &finder);
        // The position is just past where the parse stopped: a number out of
        // range is pointed at from its first digit, other faults at the character.
        size_t back = finder.outOfRange ? finder.token.size() : 1;
        size_t at = finder.position > back ? finder.position - back : 0;
        LineAndColumn(text, at, error->line, error->column);
        error->field = finder.Path();
        error->message = finder.reason;
    }
    return std::nullopt;
}

std::string DumpCompact(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string DumpPretty(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
