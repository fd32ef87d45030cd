#pragma once

#include <cstdint>
#include <string_view>

namespace content {

// The game mode of a category. The content file stores it as its number, so the
// values are fixed.
enum class GameType : int32_t {
    Default = 0,
    Pixel = 1,
    Erasure = 2,
    Planks = 3,
    ImageText = 4,
    ChoseAnAnswer = 5,
    FourImages = 6,
};

inline constexpr int32_t gameTypeCount = 7;

// True when value names one of the modes above.
inline constexpr bool IsGameType(int64_t value) { return value >= 0 && value < gameTypeCount; }

// The member's name as written above ("Pixel"), or "" for a number that is no mode.
inline constexpr std::string_view GameTypeName(GameType type) {
    constexpr std::string_view names[gameTypeCount] = {"Default",   "Pixel",         "Erasure",   "Planks",
                                                       "ImageText", "ChoseAnAnswer", "FourImages"};
    auto value = static_cast<int32_t>(type);
    return IsGameType(value) ? names[value] : std::string_view();
}

}  // namespace content
