#pragma once

#include <memory>
#include <string>

#include "content/LevelInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "level/LetterCase.h"

// Shuffling the pool, leaving a completed level and sharing the task.
namespace Common {

// Fisher-Yates with the game's shared random generator.
void Shuffle(level::Graphemes& list);
// Loads the next task, or the menu when the category is finished; interstitials
// and banner follow.
void OnLevelComplete(const std::shared_ptr<content::LevelInfo>& data);
// Takes a screenshot of the level and shares it with the game's link; the
// notice of where it went opens under noticeParent.
engine::Routine Share(engine::Ref<engine::GameObject> noticeParent);

}  // namespace Common
