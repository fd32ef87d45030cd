/*
 * Helpers the modes share to press a button from code, hide it, or turn the picture into one.
 */
#include "modes/ModeControls.h"

#include "content/SceneNames.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace modes {

void PressControl(engine::Button* button) {
    if (button && button->interactable && button->isActiveAndEnabled()) button->onClick.Invoke();
}

void HideControl(engine::Button* button) {
    if (!button) return;
    // The button may sit on a backdrop of its own, which goes with it.
    engine::GameObject* holder = button->gameObject();
    // Only the direct parent is checked, by name; any other parent stays visible.
    if (holder->parent() && holder->parent()->name == children::modeButton) holder = holder->parent();
    holder->SetActive(false);
}

engine::Button* MakePictureButton(engine::GameObject* picture) {
    if (auto* image = picture->GetComponent<engine::Image>()) image->raycastTarget = true;
    auto* button = picture->GetComponent<engine::Button>();
    // An existing button is reused, so a repeated call adds no second one.
    if (!button) button = picture->AddComponent<engine::Button>();
    button->pressedColor = button->normalColor;
    // Disabling the button must not tint the picture either.
    button->disabledColor = button->normalColor;
    return button;
}

}  // namespace modes
