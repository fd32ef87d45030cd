#include "app/import/CsvTable.h"

#include <csv.h>

#include "engine/core/Utf8.h"

namespace app {

namespace {

// What the parser's callbacks build, with the first problem they meet.
struct Reader {
    CsvTable table;
    CsvTable::Row row;
    int rowNumber = 1;
    std::string error;

    void Field(const char* text, size_t size) {
        if (!error.empty()) return;
        std::string_view field(text ? text : "", text ? size : 0);
        if (row.fields.size() >= CsvTable::maxFields)
            error = "more than " + std::to_string(CsvTable::maxFields) + " columns";
        else if (field.size() > CsvTable::maxFieldBytes)
            error = "column " + std::to_string(row.fields.size() + 1) + ": a field longer than " +
                    std::to_string(CsvTable::maxFieldBytes) + " bytes";
        else if (!engine::IsValidUtf8(field))
            error = "column " + std::to_string(row.fields.size() + 1) + ": not UTF-8 text";
        else
            row.fields.emplace_back(field);
    }

    void End() {
        if (!error.empty()) return;
        bool blank = true;
        for (const auto& f : row.fields) blank = blank && f.find_first_not_of(" \t") == std::string::npos;
        if (!blank) {
            if (table.rows.size() >= CsvTable::maxRows) {
                error = "more than " + std::to_string(CsvTable::maxRows) + " rows";
                return;
            }
            row.number = rowNumber;
            table.rows.push_back(std::move(row));
        }
        row = {};
        ++rowNumber;
    }
};

void OnField(void* text, size_t size, void* reader) {
    static_cast<Reader*>(reader)->Field(static_cast<const char*>(text), size);
}

void OnRowEnd(int, void* reader) { static_cast<Reader*>(reader)->End(); }

// Fields keep every space a spreadsheet wrote; only the separator, quotes and
// line ends are syntax.
int NoSpace(unsigned char) { return 0; }

}  // namespace

std::optional<CsvTable> CsvTable::Parse(std::string_view bytes, char separator, std::string& error) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    csv_parser parser;
    // Strict: a quote inside a field that does not start with one, or a quoted
    // field that never ends, is a mistake to show, not text to guess at.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        error = "cannot start the table reader";
        return std::nullopt;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser, NoSpace);
    Reader reader;
    // Fed in pieces, so a problem is found near where it is and no more is read.
    constexpr size_t piece = 64u << 10;
    bool failed = false;
    for (size_t at = 0; at < bytes.size() && !failed && reader.error.empty(); at += piece) {
        const size_t n = std::min(piece, bytes.size() - at);
        failed = csv_parse(&parser, bytes.data() + at, n, OnField, OnRowEnd, &reader) != n;
    }
    bool unended = false;
    if (!failed && reader.error.empty()) unended = failed = csv_fini(&parser, OnField, OnRowEnd, &reader) != 0;
    const int code = csv_error(&parser);
    csv_free(&parser);
    if (!reader.error.empty()) {
        error = "row " + std::to_string(reader.rowNumber) + ": " + reader.error;
        return std::nullopt;
    }
    if (failed) {
        error = "row " + std::to_string(reader.rowNumber) + ": " +
                (code != CSV_EPARSE ? std::string(csv_strerror(code))
                 : unended ? std::string("a quote out of place: the quoted field that starts on this row never ends")
                           : std::string("a quote out of place: a field with a quote in it is written in quotes, "
                                         "with \"\" for each quote"));
        return std::nullopt;
    }
    return std::move(reader.table);
}

}  // namespace app
