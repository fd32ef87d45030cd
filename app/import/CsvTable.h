#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A table as a spreadsheet saves it, read with libcsv: comma- or tab-separated
// records, fields in double quotes that hold the separator, quotes ("" for
// one) and line breaks, LF or CRLF line ends, a UTF-8 byte-order mark at the
// start. Fields keep their spaces; records with no text at all are left out.
// Each record keeps the row the spreadsheet shows it on (the header is row 1).
class CsvTable {
public:
    struct Row {
        int number = 0;
        std::vector<std::string> fields;
    };

    // Most records and fields a table may hold, and the longest field in bytes.
    static constexpr std::size_t maxRows = 100000;
    static constexpr std::size_t maxFields = 256;
    static constexpr std::size_t maxFieldBytes = 64u << 10;

    // The table in bytes; nothing, with "row N: what" in error, when a quote is
    // out of place, a field is not UTF-8 or a bound is passed.
    static std::optional<CsvTable> Parse(std::string_view bytes, char separator, std::string& error);

    std::vector<Row> rows;
};

}  // namespace app
