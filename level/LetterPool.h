#pragma once

#include <functional>
#include <string>

#include "level/LetterCase.h"

namespace level {

// The letters the player spells from: the answer's own letters followed by
// filler letters of the language. Fillers are drawn without replacement from a
// bag that is refilled when it runs dry, so within one bag a filler appears at
// most as often as the language lists it.
class LetterPool {
public:
    // Returns an index in [0, size).
    using RandomIndex = std::function<int(int size)>;

    // answerLetters followed by (fullLettersCount - answer length, at least 0) fillers.
    static Graphemes Build(const Graphemes& answerLetters, const Graphemes& fillers, int fullLettersCount,
                           const RandomIndex& random);

    // The language's filler letters as tiles: lower case, each one grapheme; a
    // blank, a control character or a lone mark would be a tile nobody needs.
    static Graphemes Fillers(const std::u32string& letters);

    // Fisher-Yates: for m from size down to 2, swap m - 1 with a uniform j in [0, m).
    static void Shuffle(Graphemes& letters, const RandomIndex& random);
};

}  // namespace level
