#pragma once

#include <array>
#include <cstdint>

#include "level/HintSlot.h"

namespace level {

// The price of every paid help, by hint index. The arithmetic is done in 32-bit
// floats on purpose: the published prices are the ones these floats round to.
class HintPrices {
public:
    static constexpr int kCount = hintSlotCount;
    using Table = std::array<int32_t, kCount>;

    // Slot 0, reveal a letter, for solve price S and an answer of n letters.
    static int32_t RevealLetter(int32_t solveCost, int32_t letters);
    // Slot 1, remove the wrong letters.
    static int32_t RemoveLetters(int32_t solveCost);
    // Slots 6, 7 and 8 for a bet: remove one, remove two wrong answers, second chance.
    static int32_t RemoveOneAnswer(int32_t bet);
    static int32_t RemoveTwoAnswers(int32_t removeOne);
    static int32_t SecondChance(int32_t removeOne);

    // Smallest integer not below x; nearest integer with ties to the even one.
    static int32_t Up(float x);
    static int32_t Nearest(float x);
};

}  // namespace level
