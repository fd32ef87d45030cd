#include "level/LevelKeyboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Button.h"
#include "level/LetterCase.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"

namespace level {

namespace {

// Runs the button's listeners as a tap would, if a tap could reach it.
void Press(engine::Button* button) {
    if (button && button->interactable && button->isActiveAndEnabled()) button->onClick.Invoke();
}

}  // namespace

void LevelKeyboard::Update() {
    auto* screen = GetComponent<UIManager>();
    // A popup over the board (or the board still appearing) takes no keys either.
    if (!screen || LevelManager::isPaused) return;
    if (engine::Input::GetKeyDown("backspace")) Press(screen->letterDeleteButton);
    if (engine::Input::inputString().empty()) return;
    for (char32_t typed : LetterCase::Lower(engine::Input::inputString())) {
        for (const auto& ref : screen->letterList) {
            Letter* letter = ref;
            if (!letter || !letter->textField) continue;
            if (LetterCase::Lower(letter->textField->text) != std::u32string(1, typed)) continue;
            auto* button = letter->GetComponent<engine::Button>();
            if (!button || !button->interactable) continue;
            Press(button);
            break;
        }
    }
}

}  // namespace level
