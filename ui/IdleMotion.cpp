#include "ui/IdleMotion.h"

#include "engine/anim/Animation.h"
#include "engine/core/Input.h"
#include "engine/ui/PopupMotion.h"

namespace ui {

void IdleMotion::OnEnable() {
    left = motions;
    StartCoroutine(Loop());
}

void IdleMotion::Update() {
    if (!engine::Input::GetMouseButtonDown(0) && !engine::Input::anyKeyDown()) return;
    // Read before the refill, so a running loop never gets a second one beside it.
    const bool resting = left == 0;
    left = motions;
    if (resting) StartCoroutine(Loop());
}

engine::Routine IdleMotion::Loop() {
    while (left > 0) {
        co_await engine::WaitForSeconds(every);
        --left;
        // A popup over the screen holds the player's eye and hides what would
        // move: the motion is skipped (a redraw of the whole window for nothing
        // on screen) but counted, so under a popup left open the object rests too.
        if (engine::PopupMotion::AnyOpen()) continue;
        if (auto* animation = GetComponent<engine::Animation>()) animation->Play(clip);
    }
}

}  // namespace ui
