#include "level/LetterPool.h"

#include <utility>

namespace level {

std::u32string LetterPool::Build(const std::u32string& answerLetters, const std::u32string& fillers,
                                 int fullLettersCount, const RandomIndex& random) {
    std::u32string result = answerLetters;
    long missing = static_cast<long>(fullLettersCount) - static_cast<long>(answerLetters.size());
    // A language without fillers cannot pad the pool; the answer's letters still spell it.
    if (missing <= 0 || fillers.empty()) return result;
    std::u32string bag;
    for (long k = 0; k < missing; ++k) {
        if (bag.empty()) bag = fillers;
        int index = random(static_cast<int>(bag.size()));
        result.push_back(bag[static_cast<size_t>(index)]);
        bag.erase(bag.begin() + index);
    }
    return result;
}

void LetterPool::Shuffle(std::u32string& letters, const RandomIndex& random) {
    for (size_t m = letters.size(); m >= 2; --m) {
        size_t j = static_cast<size_t>(random(static_cast<int>(m)));
        std::swap(letters[m - 1], letters[j]);
    }
}

}  // namespace level
