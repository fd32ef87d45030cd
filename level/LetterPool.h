#pragma once

#include <functional>
#include <string>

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
    static std::u32string Build(const std::u32string& answerLetters, const std::u32string& fillers,
                                int fullLettersCount, const RandomIndex& random);

    // Fisher-Yates: for m from size down to 2, swap m - 1 with a uniform j in [0, m).
    static void Shuffle(std::u32string& letters, const RandomIndex& random);
};

}  // namespace level
