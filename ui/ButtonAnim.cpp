/*
 * Enabling and both pointer events go through SetPressed, which does nothing without an Animator.
 * Enabling clears a press left from before the button was hidden.
 */
#include "ui/ButtonAnim.h"

#include "engine/anim/Animator.h"

namespace ui {

void ButtonAnim::SetPressed(bool pressed) {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool("isPressed", pressed);
}

void ButtonAnim::OnEnable() { SetPressed(false); }

void ButtonAnim::OnPointerDown(engine::PointerEventData&) { SetPressed(true); }

void ButtonAnim::OnPointerUp(engine::PointerEventData&) { SetPressed(false); }

}  // namespace ui
