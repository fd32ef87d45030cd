#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace level {

// One tutorial pointer on screen (the arrow, which owns its text): it stays at
// least a second, then the player's first touch or key removes both.
class EducationPopup : public engine::Component {
public:
    float timer = 0;
    float timeToWait = 1.0f;
    bool timerSet = true;
    engine::Ref<engine::GameObject> textField;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace level
