#include "level/LevelKeyboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Button.h"
#include "engine/ui/PopupMotion.h"
#include "level/LetterCase.h"
#include "level/LevelManager.h"
#include "level/UIManager.h"

namespace level {

namespace {

// Runs the button's listeners as a tap would, if a tap could reach it.
void Press(engine::Button* button) {
    if (button && button->interactable && button->isActiveAndEnabled()) button->onClick.Invoke();
}

// The first pool letter that can still be tapped and passes wanted.
template <class Wanted>
Letter* TappableLetter(const Letters& pool, const Wanted& wanted) {
    for (const auto& ref : pool) {
        Letter* letter = ref;
        if (!letter || letter->identity.empty() || !wanted(*letter)) continue;
        auto* button = letter->GetComponent<engine::Button>();
        if (button && button->interactable) return letter;
    }
    return nullptr;
}

}  // namespace

void LevelKeyboard::Update() {
    auto* screen = GetComponent<UIManager>();
    // A popup over the board (or the board still appearing) takes no keys either.
    if (!screen || LevelManager::isPaused) return;
    // The back key belongs to an open popup first (whichever of us runs first this frame).
    if (engine::Input::GetKeyDown("escape") && wasLive && !engine::BackKey::AnsweredThisFrame() &&
        !engine::BackKey::Topmost()) {
        if (!screen->presenter || !screen->presenter->OnBackKey()) Press(screen->menuButton);
        return;
    }
    if (engine::Input::GetKeyDown("backspace")) Press(screen->letterDeleteButton);
    if (engine::Input::inputString().empty()) return;
    for (const Grapheme& typed : LetterCase::Lower(engine::Input::inputString())) {
        // The tile of the typed grapheme; else one that shows what was typed, so
        // "I" still reaches a dotless "ı" on a keyboard without it.
        Letter* letter = TappableLetter(screen->letterList, [&](const Letter& l) { return l.identity == typed; });
        if (!letter) {
            const std::string label = LetterCase::UpperLabel(typed);
            letter = TappableLetter(screen->letterList,
                                    [&](const Letter& l) { return l.textField && l.textField->text == label; });
        }
        if (letter) Press(letter->GetComponent<engine::Button>());
    }
}

void LevelKeyboard::LateUpdate() {
    auto* screen = GetComponent<UIManager>();
    // The bet and answer boxes and the pointers under main are part of the level, not popups.
    bool popupOpen = false;
    if (screen && screen->main)
        for (engine::GameObject* child : screen->main->children())
            popupOpen = popupOpen || engine::PopupMotion::IsOpen(child);
    wasLive = !LevelManager::isPaused && !popupOpen;
}

}  // namespace level
