#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace level {

// Every paid help of the game. The number is the help's place in the price table
// and in the save's record of what was bought, so the values are fixed.
enum class HintSlot : int32_t {
    RevealLetter = 0,
    RemoveLetters = 1,
    Solve = 2,
    Pixelate = 3,
    Plank = 4,
    Erasure = 5,
    RemoveOne = 6,
    RemoveTwo = 7,
    SecondChance = 8,
    Bet = 9,
};

// What a help hands on to be recorded with it: nothing; the planks open so far;
// one text (the scratch mask's path, or the answer a hint removed); or the
// answers a hint removed.
using HintData = std::variant<std::monostate, std::vector<int32_t>, std::string, std::vector<std::string>>;

inline constexpr int hintSlotCount = 10;

inline constexpr int IndexOf(HintSlot slot) { return static_cast<int>(slot); }
// False for a number outside the table (a slot made from outside input).
inline constexpr bool IsHintSlot(HintSlot slot) { return IndexOf(slot) >= 0 && IndexOf(slot) < hintSlotCount; }

}  // namespace level
