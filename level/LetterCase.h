#pragma once

#include <string>
#include <string_view>

namespace level {

// Case rules of the letter board. Answers are lower-cased and pool labels
// upper-cased with the device's locale, so that lower-casing a label gives back
// the answer character (Turkish dotted and dotless i included).
class LetterCase {
public:
    // UTF-8 text in lower case and composed form, as characters.
    static std::u32string Lower(std::string_view utf8);
    // One answer character as the label a pool letter shows.
    static std::string UpperLabel(char32_t letter);
};

}  // namespace level
