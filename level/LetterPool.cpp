/*
 * Builds the letter pool. Fillers turns a language's letters into tiles, Build pads the answer
 * with them, and Shuffle mixes a pool in place, since Build leaves the answer in order at the
 * front. Randomness comes from the caller's function, so a fixed one gives a repeatable pool.
 */
#include "level/LetterPool.h"

#include <utility>

#include "engine/core/Utf8.h"

namespace level {

Graphemes LetterPool::Build(const Graphemes& answerLetters, const Graphemes& fillers, int fullLettersCount,
                            const RandomIndex& random) {
    Graphemes result = answerLetters;
    long missing = static_cast<long>(fullLettersCount) - static_cast<long>(answerLetters.size());
    // A language without fillers cannot pad the pool; the answer's letters still spell it.
    if (missing <= 0 || fillers.empty()) return result;
    Graphemes bag;
    for (long k = 0; k < missing; ++k) {
        // With 7 letters missing and 4 fillers, the bag is empty after four draws and is refilled
        // for the last three.
        if (bag.empty()) bag = fillers;
        int index = random(static_cast<int>(bag.size()));
        result.push_back(std::move(bag[static_cast<size_t>(index)]));
        bag.erase(bag.begin() + index);
    }
    return result;
}

Graphemes LetterPool::Fillers(const std::u32string& letters) {
    Graphemes out;
    for (char32_t c : letters) {
        Graphemes lower = LetterCase::Lower(engine::U32ToUtf8(c));
        if (lower.size() == 1 && LetterCase::HasTileForm(lower.front())) out.push_back(std::move(lower.front()));
    }
    return out;
}

void LetterPool::Shuffle(Graphemes& letters, const RandomIndex& random) {
    // After each pass letters[m - 1] is final; a single letter or none needs no draw.
    for (size_t m = letters.size(); m >= 2; --m) {
        size_t j = static_cast<size_t>(random(static_cast<int>(m)));
        std::swap(letters[m - 1], letters[j]);
    }
}

}  // namespace level
