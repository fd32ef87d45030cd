/*
 * Turns text into the graphemes the board compares and the labels it shows, leaving Unicode work
 * to the content helpers and adding the board's own rules for gaps and look-alike letters.
 */
#include "level/LetterCase.h"

#include <algorithm>
#include <iterator>

#include "content/Graphemes.h"
#include "content/UpperCase.h"

namespace level {

Graphemes LetterCase::Lower(std::string_view utf8) {
    return content::LowerGraphemes(utf8, content::ContentLocaleName());
}

Graphemes LetterCase::Split(std::string_view utf8) { return content::SplitGraphemes(utf8); }

// Upper-casing can give more than one grapheme, as "ß" gives "SS", so the pieces are joined back
// into one label.
std::string LetterCase::UpperLabel(const Grapheme& letter) {
    // Composed, so that an upper-cased "i" with its combining dot shows as one "İ".
    Graphemes label = content::SplitGraphemes(content::ToUpperForContent(letter));
    return Join(label);
}

bool LetterCase::IsGap(const Grapheme& letter) { return letter == " " || letter == "_"; }

bool LetterCase::HasTileForm(const Grapheme& letter) { return content::HasTileForm(letter); }

// An empty grapheme matches nothing but another empty one, so a tile whose identity a hint took
// cannot stand for a letter.
bool LetterCase::LookAlike(const Grapheme& a, const Grapheme& b) {
    return a == b || (!a.empty() && UpperLabel(a) == UpperLabel(b));
}

Graphemes LetterCase::WithoutGaps(const Graphemes& letters) {
    Graphemes out;
    std::copy_if(letters.begin(), letters.end(), std::back_inserter(out), [](const Grapheme& g) { return !IsGap(g); });
    return out;
}

std::string LetterCase::Join(const Graphemes& letters) {
    std::string out;
    for (const auto& g : letters) out += g;
    return out;
}

}  // namespace level
