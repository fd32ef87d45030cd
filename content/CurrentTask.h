#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/GameType.h"
#include "content/LevelInfo.h"

namespace content {

// What the level needs to play the current task of a category. Built afresh for
// every level and handed out by value; savedData is the live record of the save
// store (or a new one that is not stored yet).
struct CurrentTask {
    std::shared_ptr<LevelInfo> savedData;
    std::string currentDir;
    std::string localizedDir;
    GameType gameType = GameType::Default;
    std::string rightAnswer;
    std::vector<std::string> wrongAnswers;
    std::string imageText;
    std::string imageDescription;
    int32_t levelCost = 0;
    int32_t dirLength = 0;
};

}  // namespace content
