#pragma once

#include "engine/core/Component.h"
#include "engine/gfx/Color.h"

namespace engine {

// Something a canvas draws (Image, Text): a tint colour and whether it catches
// the pointer. The event system hits the top-most raycast target in drawing order.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The colour to draw with: color, tinted by a Button that targets this graphic
    // and faded by the CanvasGroups above it.
    Color DrawColor() const;

protected:
    bool RequiresRect() const override { return true; }
};

}  // namespace engine
