#pragma once

#include <memory>
#include <string>

#include "content/LevelInfo.h"
#include "engine/core/Routine.h"
#include "level/LetterCase.h"

// Shuffling the pool, leaving a completed level and sharing the task.
namespace Common {

// Fisher-Yates with the game's shared random generator.
void Shuffle(level::Graphemes& list);
// Loads the next task, or the menu when the category is finished; interstitials
// and banner follow.
void OnLevelComplete(const std::shared_ptr<content::LevelInfo>& data);
// Takes a screenshot of the level and shares it with the game's link.
engine::Routine Share();

}  // namespace Common
