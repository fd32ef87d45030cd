#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ui {

// One quiet motion on a screen left alone: every few seconds the object plays
// its animation clip once (the menu's Play button breathes). Between two
// motions nothing changes, so the frame loop sleeps until the next one.
class IdleMotion : public engine::Component {
public:
    // Seconds of stillness before each motion.
    float every = 4.5f;
    std::string clip = "Idle";

protected:
    void OnEnable() override;

private:
    engine::Routine Loop();
};

}  // namespace ui
