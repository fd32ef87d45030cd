#include "ui/IdleMotion.h"

#include "engine/anim/Animation.h"
#include "engine/core/Input.h"

namespace ui {

void IdleMotion::OnEnable() {
    left = motions;
    resting = false;
    StartCoroutine(Loop());
}

void IdleMotion::Update() {
    if (!engine::Input::GetMouseButtonDown(0) && !engine::Input::anyKeyDown()) return;
    left = motions;
    if (resting) {
        resting = false;
        StartCoroutine(Loop());
    }
}

engine::Routine IdleMotion::Loop() {
    while (left > 0) {
        co_await engine::WaitForSeconds(every);
        --left;
        if (auto* animation = GetComponent<engine::Animation>()) animation->Play(clip);
    }
    resting = true;
}

}  // namespace ui
