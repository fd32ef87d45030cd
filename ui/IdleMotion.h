#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ui {

// One quiet motion on a screen left alone: every few seconds the object plays
// its animation clip once (the menu's Play button breathes). Between two
// motions nothing changes, so the frame loop sleeps until the next one; while a
// popup is open over the screen it does not move at all. After a
// few motions with no touch or key it rests until the player does something, so
// a game left open on the menu uses no power at all.
class IdleMotion : public engine::Component {
public:
    // Seconds of stillness before each motion.
    float every = 4.5f;
    // Motions after the last touch or key before it rests.
    int motions = 3;
    std::string clip = "Idle";

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine Loop();
    // Motions still to come; at 0 the loop has ended and the object rests.
    int left = 0;
};

}  // namespace ui
