#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Makes its object answer the back key ("escape", also Android's back): a popup
// closes, a panel goes back a step. Of all that are open, only the one drawn on
// top answers a press, so one press closes one thing; one that opened during
// the press (the press opened it) waits for the next.
class BackKey : public Component {
public:
    std::function<void()> onBack;

    // Gives object a back key doing action (the one it has, when it has one).
    static BackKey* Add(GameObject* object, std::function<void()> action);
    // The open one drawn on top, or null.
    static BackKey* Topmost();
    // A back key press was answered by one of them this frame.
    static bool AnsweredThisFrame();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    int enabledFrame = -1;
    static inline std::vector<BackKey*> open;
    static inline int answeredFrame = -1;
};

}  // namespace engine
