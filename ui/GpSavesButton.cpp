/*
 * Turns on the shared sign-in state and, when it is true, stops the button's animation and
 * restores full opacity; false only stores the flag.
 */
#include "ui/GpSavesButton.h"

#include "engine/anim/Animation.h"
#include "engine/ui/Image.h"

namespace ui {

void GpSavesButton::Start() { ChangeState(authenticated); }

void GpSavesButton::OnEnable() { ChangeState(authenticated); }

void GpSavesButton::ChangeState(bool value) {
    authenticated = value;
    if (!value) return;
    if (auto* animation = GetComponent<engine::Animation>()) animation->Stop();
    if (auto* image = GetComponent<engine::Image>()) image->color.a = 1;
}

}  // namespace ui
