#pragma once

#include "engine/core/Component.h"

namespace ui {

// A developer's button of builds with debugButton on: in the main menu it wipes
// the save and every preference and starts over; in a level it restarts the
// category from its first task.
class DebugButton : public engine::Component {
public:
    // 0: the main menu's command (ResetScene); 1: the level's (ResetDirectory).
    void Subscribe(int scene);
    static void ResetScene();
    static void ResetDirectory();

protected:
    // One nobody subscribed (the task screen makes it in a layer below this
    // one) takes the command of the scene it is in.
    void Start() override;

private:
    bool subscribed = false;
};

}  // namespace ui
