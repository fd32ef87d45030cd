#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace ui {

// Makes its picture (an Image) open a closer look: a tap where the picture is
// not a control, a long press where it is (an interactable button on it or the
// picture itself, or a mode that draws on it, as the scratch cover). Only when
// the build turns `closerLook` on, the picture shows something and nothing
// else is drawn over the pressed point. It reads the pointer as the game polls
// it, so the buttons on the picture keep their own taps; a long press ends
// over the look, so the button under it never sees a click.
class CloserLookTrigger : public engine::Component {
public:
    // How long a still press has to be held where the picture is a control.
    static constexpr float longPressSeconds = 0.5f;

    // Drawn under the picture in the look (the scratch cover) and over it (a task's text).
    std::vector<engine::Ref<engine::GameObject>> under;
    std::vector<engine::Ref<engine::GameObject>> over;
    // The whole picture is a control: only a long press opens the look.
    bool longPressOnly = false;

    // Gives picture a trigger (the one it has, when it has one).
    static CloserLookTrigger* Add(engine::GameObject* picture);

protected:
    void Update() override;

private:
    // Whether a press at point is this picture's to take (and not a smaller picture's on it).
    bool Takes(engine::Vector2 point) const;
    bool TakesHere(engine::Vector2 point) const;
    // Whether a press at point lands on one of the picture's controls.
    bool ControlAt(engine::Vector2 point) const;
    void Open();

    bool pressing = false;
    bool holdToOpen = false;
    float held = 0;
    engine::Vector2 pressAt;
};

}  // namespace ui
