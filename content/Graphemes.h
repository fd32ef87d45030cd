#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace content {

// Text as the characters a reader sees: extended grapheme clusters (ICU's
// character breaks), so a letter with its accents or an emoji with its
// variation selector is one piece. Both functions return composed form (NFC),
// so a letter typed as base plus accent equals the precomposed one.
std::vector<std::string> SplitGraphemes(std::string_view utf8);
// The text lower-cased with the case rules of a locale ("" for the root
// rules), whole, so that context rules apply (Greek final sigma), then split.
std::vector<std::string> LowerGraphemes(std::string_view utf8, const std::string& localeName);

// Whether a grapheme is something a player can read on a letter tile: not a
// blank, a control or format character, or a mark with no letter to sit on.
bool HasTileForm(std::string_view grapheme);

// The number of code points in UTF-8 text.
size_t CodePoints(std::string_view utf8);

}  // namespace content
