#include "ui/IdleMotion.h"

#include "engine/anim/Animation.h"

namespace ui {

void IdleMotion::OnEnable() { StartCoroutine(Loop()); }

engine::Routine IdleMotion::Loop() {
    for (;;) {
        co_await engine::WaitForSeconds(every);
        if (auto* animation = GetComponent<engine::Animation>()) animation->Play(clip);
    }
}

}  // namespace ui
