#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// One task of a category: the answer the player spells, the texts of the text
// modes, the wrong choices of the choose-an-answer mode and its reward.
struct TaskExample {
    int32_t number = 0;
    std::string rightAnswer;
    // Empty when the task has no text.
    std::string imageText;
    std::string imageDescription;
    std::vector<std::string> wrongAnswers;
    // Coins for solving it; 0 pays the build's defaultWinReward instead.
    int32_t cost = 0;

    TaskExample() = default;
    // A placeholder task at position index (0-based) of a new category.
    explicit TaskExample(int32_t index)
        : number(index + 1), rightAnswer("?"), wrongAnswers{"?", "?", "?"} {}

    // Coins this task pays when solved.
    int32_t Reward(int32_t defaultWinReward) const { return cost != 0 ? cost : defaultWinReward; }
};

}  // namespace content
