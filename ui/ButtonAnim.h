#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace ui {

// Tells the animator on its button whether the button is held: the flag
// "isPressed" is false when the button shows, true while the pointer is down
// on it and false again when it lifts. The button's template says how a held
// button looks (ours sinks a little).
class ButtonAnim : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

protected:
    bool RequiresRect() const override { return true; }
    void OnEnable() override;

private:
    void SetPressed(bool pressed);
};

}  // namespace ui
