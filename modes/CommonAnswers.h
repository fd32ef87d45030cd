#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Button;
}

// The three paid helps of the multiple-choice mode.
namespace Common {

// Fisher-Yates from the last index down with the game's shared generator.
template <class T>
void ShuffleList(std::vector<T>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i > 0; --i) {
        int j = engine::Random::Range(0, i + 1);
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
}

// Hides one wrong answer, drawn at random, and takes it out of items; returns its text.
std::string RemoveOneWrongAnswer(std::vector<engine::Ref<engine::Button>>& items);
// Hides two wrong answers drawn at random (they stay in items); returns their texts.
std::vector<std::string> RemoveTwoWrongAnswers(std::vector<engine::Ref<engine::Button>>& items);
// Arms (or disarms) the second chance on every answer button.
void ChanseToMistake(const std::vector<engine::Ref<engine::Animator>>& animators, bool value);

}  // namespace Common
