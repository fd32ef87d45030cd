#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ElementType.h"
#include "content/LocalizationData.h"

namespace content {

// Problems found while reading a content file, one line each:
// "file: where: what", where naming the category and task when there is one.
struct ContentReport {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// Reads and writes a language's content file ("english.json"). The file is one
// JSON object {tasksData, gameItems, subCategories, randomLetters}; records are
// objects keyed by their field names and modes and text keys are numbers.
// A letter of randomLetters is read as its UTF-16 number or as a one-character
// string and always written as a number. Keys that are left out keep the
// record's defaults; keys the records do not have are warnings.
//
// The file is parsed with simdjson, since a language change blocks the frame
// until it is loaded; only when it does not parse is it parsed again to point
// at the line and column of the fault.
class ContentFile {
public:
    // The content of text, or nothing when it does not parse or a value has the
    // wrong type (each problem is in report).
    static std::optional<LocalizationData> Parse(std::string_view text, const std::string& fileName,
                                                 ContentReport& report);
    // The file text for data, indented.
    static std::string Write(const LocalizationData& data);
    // The interface texts by key; a repeated key keeps its first text and warns.
    static std::map<ElementType, std::string> TextMap(const std::vector<LocalizationItem>& items,
                                                      const std::string& fileName,
                                                      std::vector<std::string>& warnings);
};

}  // namespace content
