/*
 * Turns pointer events into a pressed state and listener calls; canvas groups above can block
 * clicks and force the disabled tint.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void ButtonClickedEvent::Invoke() {
    // A copy: a listener may rewire the button it was called from.
    std::vector<std::function<void()>> now = listeners;
    for (auto& listener : now) listener();
}

Button::Button() { SetDrawTag(static_cast<int>(DrawTag::Button)); }

Color Button::CurrentTint() const { return TintWithin(CanvasGroup::Interactable(gameObject())); }

Color Button::TintWithin(bool groupsInteractable) const {
    // Disabled wins over pressed, so a button switched off while held shows disabledColor.
    if (!interactable || !groupsInteractable) return disabledColor;
    return pressed ? pressedColor : normalColor;
}

void Button::OnPointerClick(PointerEventData&) {
    if (!interactable || !isActiveAndEnabled() || !CanvasGroup::Interactable(gameObject())) return;
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (interactable) pressed = true;
}

// Clears without checking interactable, so a button switched off while held does not stay pressed.
void Button::OnPointerUp(PointerEventData&) { pressed = false; }

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// A button hidden while held could otherwise come back still pressed.
void Button::OnDisable() { pressed = false; }

}  // namespace engine
