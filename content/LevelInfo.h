#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content {

// Saved progress of one category. The fields after currentLevel hold what was
// bought for the task being played, so leaving and re-entering a task restores
// it; a fresh record is made for every new task. The save store and the level
// hold the same record through a shared pointer, so a change by either is seen
// by both.
struct LevelInfo {
    std::string directoryName;
    // Task being played, from 1; greater than the number of tasks once the category is done.
    int32_t currentLevel = 0;
    int32_t lettersOppened = 0;
    bool isLettersRemoved = false;
    int32_t openedPictures = 0;
    // Absent until a plank is shot; the file may hold an empty array for "absent".
    std::optional<std::vector<int32_t>> openedPlanks;
    // Absent until a scratch mask is saved; the file may hold "" for "absent".
    std::optional<std::string> maskPath;
    std::vector<std::string> disclosedAnswers;
    bool chanseUsed = false;
    int32_t levelBet = 0;

    LevelInfo() = default;
    LevelInfo(std::string name, int32_t current) : directoryName(std::move(name)), currentLevel(current) {}

    bool operator==(const LevelInfo&) const = default;
};

}  // namespace content
