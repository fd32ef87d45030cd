/*
 * Totals a play record and merges two copies of it. The merge takes the larger of two counts
 * instead of adding them, so merging the same copy twice changes nothing.
 */
#include "content/PlayerStats.h"

#include <algorithm>

#include "engine/core/Saturating.h"

namespace content {

namespace {
template <size_t N>
int32_t Sum(const std::array<int32_t, N>& counts) {
    int32_t sum = 0;
    for (int32_t count : counts) sum = engine::SaturatingAdd(sum, count);
    return sum;
}
}  // namespace

int32_t PlayerStats::SolvedInAll() const { return Sum(solved); }

int32_t PlayerStats::HintsInAll() const { return Sum(hints); }

// With 5 solved here and 8 in other the result is 8, not 13.
void PlayerStats::TakeLarger(const PlayerStats& other) {
    for (size_t i = 0; i < solved.size(); ++i) solved[i] = std::max(solved[i], other.solved[i]);
    for (size_t i = 0; i < hints.size(); ++i) hints[i] = std::max(hints[i], other.hints[i]);
    coinsEarned = std::max(coinsEarned, other.coinsEarned);
    coinsSpent = std::max(coinsSpent, other.coinsSpent);
    longestStreak = std::max(longestStreak, other.longestStreak);
    secondsPlayed = std::max(secondsPlayed, other.secondsPlayed);
}

// The defaulted comparison includes new fields by itself.
bool PlayerStats::Empty() const { return *this == PlayerStats{}; }

}  // namespace content
