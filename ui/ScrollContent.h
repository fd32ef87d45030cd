#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace ui {

// Scrolls a tall content rectangle up and down inside its viewport by dragging,
// the way a finger scrolls a list; the content never leaves a gap at the top or
// scrolls past its last row of cells.
class ScrollContent : public engine::Component, public engine::IDragHandler {
public:
    // Set by the scene: the rectangle that moves (laid out by a grid).
    engine::Ref<engine::GameObject> content;

    // How far the content can move up, in canvas units.
    float MaxOffset() const;
    void OnDrag(engine::PointerEventData& e) override;

protected:
    bool RequiresRect() const override { return true; }
    void LateUpdate() override;
};

}  // namespace ui
