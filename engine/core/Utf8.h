#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Answers and letters are compared and laid out by character, not by byte, so
// Cyrillic and Latin answers behave the same. These convert between the UTF-8
// the files hold and the UTF-32 the game counts in.
std::u32string Utf8ToU32(std::string_view text);
std::string U32ToUtf8(std::u32string_view text);
std::string U32ToUtf8(char32_t c);
// True when text is well-formed UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);
// The longest start of text of at most maxBytes that does not end inside a
// character: a cut never leaves half of one.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

}  // namespace engine
