/*
 * Keeps a tutorial pointer up for a minimum time, then removes arrow and text on input and hands
 * over to Education's cooldown.
 */
#include "level/EducationPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "level/Education.h"

namespace level {

void EducationPopup::Awake() {
    timeToWait = 1.0f;
    timerSet = true;
}

void EducationPopup::Update() {
    if (timerSet && timer < timeToWait)
        timer += engine::Time::deltaTime;
    else
        timerSet = false;
    const bool touched = engine::Input::GetMouseButton(0) || engine::Input::anyKeyDown();
    // Input during the first second is ignored, not remembered for later.
    if (!touched || timerSet) return;
    if (textField) Destroy(textField.get());
    Destroy(gameObject());
    Education::StartTimer();
}

}  // namespace level
