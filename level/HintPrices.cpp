/*
 * Computes hint prices from a solve cost or a bet, rounding the letter hints up and the bet helps
 * to the nearest integer.
 */
#include "level/HintPrices.h"

#include <cmath>

#include "engine/core/Saturating.h"

namespace level {

int32_t HintPrices::Up(float x) { return engine::SaturatingFromFloat(std::ceil(x)); }

// std::nearbyint rounds in the current mode, which is to-nearest-even by default.
int32_t HintPrices::Nearest(float x) { return engine::SaturatingFromFloat(std::nearbyint(x)); }

int32_t HintPrices::RevealLetter(int32_t solveCost, int32_t letters) {
    if (letters <= 0) return solveCost;
    float s = static_cast<float>(solveCost);
    float n = static_cast<float>(letters);
    float share = s * 2.5f / n;
    // Below 100 the price is rounded up to a whole coin, from 100 on to a full ten: 150 with 7
    // letters gives 53.57, then 6 * 10 = 60.
    if (solveCost < 100) return Up(share);
    return engine::SaturatingMul(Up(share / 10.0f), 10);
}

int32_t HintPrices::RemoveLetters(int32_t solveCost) {
    float share = static_cast<float>(solveCost) / 1.8f;
    if (solveCost < 100) return Up(share);
    return engine::SaturatingMul(Up(share / 10.0f), 10);
}

// A bet of 100 gives 35.7, so 36; from that 36 come 64.8, so 65, and 43.2, so 43.
int32_t HintPrices::RemoveOneAnswer(int32_t bet) { return Nearest(static_cast<float>(bet) / 2.8f); }
int32_t HintPrices::RemoveTwoAnswers(int32_t removeOne) { return Nearest(static_cast<float>(removeOne) * 1.8f); }
int32_t HintPrices::SecondChance(int32_t removeOne) { return Nearest(static_cast<float>(removeOne) * 1.2f); }

}  // namespace level
