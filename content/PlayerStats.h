#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "content/GameType.h"

namespace content {

// The kinds of help a player can buy, in the order the level numbers them.
inline constexpr int hintKindCount = 9;
inline constexpr std::array<std::string_view, hintKindCount> hintKindNames = {
    "revealLetter", "removeLetters", "solve",     "sharpen",     "plank",
    "scratch",      "removeOne",     "removeTwo", "secondChance"};

// The player's own record of play, counted from the first run that keeps it.
// It travels with the save (and so with the cloud copy); a save without it
// reads as all zeros, and a game that does not know it ignores it.
struct PlayerStats {
    // Tasks solved, by mode (GameType's number).
    std::array<int32_t, gameTypeCount> solved{};
    // Helps bought, by kind (hintKindNames).
    std::array<int32_t, hintKindCount> hints{};
    int32_t coinsEarned = 0;
    int32_t coinsSpent = 0;
    // The most calendar days in a row the daily gift was taken.
    int32_t longestStreak = 0;
    int32_t secondsPlayed = 0;

    int32_t SolvedInAll() const;
    int32_t HintsInAll() const;
    // Every count at least as large as in other (two copies of one player's play).
    void TakeLarger(const PlayerStats& other);
    // Whether nothing has been counted yet.
    bool Empty() const;

    bool operator==(const PlayerStats&) const = default;
};

}  // namespace content
