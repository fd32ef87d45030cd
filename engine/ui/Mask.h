#pragma once

#include "engine/core/Component.h"
#include "engine/ui/DrawOrder.h"

namespace engine {

// Shows the UI below it only where the Image on its own object is drawn: inside
// that picture's shape, with its soft edge (a rounded progress track, a round
// frame), where RectMask2D cuts to the plain rectangle. The image itself is
// drawn as usual; without an enabled Image the mask cuts to the rectangle.
class Mask : public Component {
public:
    Mask() { SetDrawTag(static_cast<int>(DrawTag::ShapeMask)); }

protected:
    bool RequiresRect() const override { return true; }
};

}  // namespace engine
