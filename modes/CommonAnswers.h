#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Button;
}

// The three paid helps of the multiple-choice mode.
namespace Common {

// Hides one wrong answer, drawn at random, and takes it out of items; returns its text.
std::string RemoveOneWrongAnswer(std::vector<engine::Ref<engine::Button>>& items);
// Hides two wrong answers drawn at random (they stay in items); returns their texts.
std::vector<std::string> RemoveTwoWrongAnswers(std::vector<engine::Ref<engine::Button>>& items);
// Arms (or disarms) the second chance on every answer button.
void ChanseToMistake(const std::vector<engine::Ref<engine::Animator>>& animators, bool value);

}  // namespace Common
