#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace level {

// One tile of the letter board: a character as a player sees it (an extended
// grapheme cluster, so "й" written as и plus breve, "i̇" or "❤️" stay whole), in
// lower case and composed form, as UTF-8. It is the tile's identity: every
// comparison on the board uses it, never the upper-case label it shows, because
// a label does not always lower back ("ß" shows "SS", final "ς" shows "Σ").
using Grapheme = std::string;
using Graphemes = std::vector<Grapheme>;

// Case and character rules of the letter board. Answers are lower-cased with
// the content language's locale and split into graphemes; labels are the full upper case
// of a grapheme in the same locale.
class LetterCase {
public:
    // UTF-8 text in lower case and composed form, as graphemes.
    static Graphemes Lower(std::string_view utf8);
    // Text split into graphemes as it is (composed, case kept).
    static Graphemes Split(std::string_view utf8);
    // The label a tile of this grapheme shows.
    static std::string UpperLabel(const Grapheme& letter);
    // " " and "_" are blank cells between words: never a tile, never matched.
    static bool IsGap(const Grapheme& letter);
    // Whether a grapheme can be a tile a player recognises: not a gap, not a
    // control or format character, not a combining mark with no letter to sit on.
    static bool HasTileForm(const Grapheme& letter);
    // Whether a tile of grapheme a may stand where the answer has b: the same
    // grapheme, or one a player cannot tell from it (σ and final ς both show Σ).
    static bool LookAlike(const Grapheme& a, const Grapheme& b);
    // The graphemes without the gaps between words.
    static Graphemes WithoutGaps(const Graphemes& letters);
    static std::string Join(const Graphemes& letters);
};

}  // namespace level
