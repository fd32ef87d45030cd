/*
 * A coroutine counts the remaining motions down to 0 and ends; input refills the count and starts
 * a new coroutine only after that end.
 */
#include "ui/IdleMotion.h"

#include "engine/anim/Animation.h"
#include "engine/core/Input.h"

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
        if (auto* animation = GetComponent<engine::Animation>()) animation->Play(clip);
    }
}

}  // namespace ui
