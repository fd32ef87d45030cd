/*
 * Draws wrong answers at random by shuffling the caller's list and taking from its front, then
 * hides each through an animator flag and a button that stops taking picks. Both removals leave
 * the list reordered and without empty references, so callers must not rely on its order. The
 * second chance is a flag set on the given animators.
 */
#include "modes/CommonAnswers.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sound/MusicManager.h"

namespace Common {

namespace {

using Buttons = std::vector<engine::Ref<engine::Button>>;

std::string LabelOf(engine::Button* button) {
    auto* label = button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
    return label ? label->text : std::string();
}

void Hide(engine::Button* button) {
    if (!button) return;
    if (auto* animator = button->GetComponent<engine::Animator>()) animator->SetBool("WrongHide", true);
    // A hidden answer can no longer be picked.
    button->interactable = false;
}

}  // namespace

std::string RemoveOneWrongAnswer(Buttons& items) {
    ShuffleList(items);
    std::erase_if(items, [](const engine::Ref<engine::Button>& b) { return !b; });
    // With nothing left to hide, the caller gets an empty text and no sound plays.
    if (items.empty()) return {};
    engine::Button* first = items.front();
    std::string text = LabelOf(first);
    Hide(first);
    items.erase(items.begin());
    sound::MusicManager::Play("delete");
    return text;
}

// One remaining button gives one text and an empty list gives none; the sound plays either way.
std::vector<std::string> RemoveTwoWrongAnswers(Buttons& items) {
    ShuffleList(items);
    std::erase_if(items, [](const engine::Ref<engine::Button>& b) { return !b; });
    std::vector<std::string> texts;
    for (size_t i = 0; i < 2 && i < items.size(); ++i) {
        Hide(items[i]);
        texts.push_back(LabelOf(items[i]));
    }
    sound::MusicManager::Play("delete");
    return texts;
}

void ChanseToMistake(const std::vector<engine::Ref<engine::Animator>>& animators, bool value) {
    for (const auto& animator : animators)
        if (animator) animator->SetBool("isLoop", value);
}

}  // namespace Common
