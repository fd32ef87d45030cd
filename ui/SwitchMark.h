#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace ui {

// Makes an off music or sound switch plain to see: a slash across it and its
// icon faded, on top of the dimmed colour the switch's click gives it. It
// follows the player's choice, however the switch was turned.
class SwitchMark : public engine::Component {
public:
    // Set by the template: which choice the switch shows, the slash, the icon.
    bool music = true;
    engine::Ref<engine::GameObject> slash;
    engine::Ref<engine::Graphic> icon;

protected:
    void LateUpdate() override;

private:
    // What is shown: -1 before the first look, else 0 off and 1 on.
    int shown = -1;
};

}  // namespace ui
