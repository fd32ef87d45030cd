#pragma once

#include <cstdint>
#include <string>

namespace ui {

// The reward as the win popups print it: "+30" for a gain, "0" and "-100" as they are.
inline std::string RewardText(int32_t reward) {
    return reward >= 1 ? "+" + std::to_string(reward) : std::to_string(reward);
}

}  // namespace ui
