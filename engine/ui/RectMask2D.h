#pragma once

#include "engine/core/Component.h"
#include "engine/ui/DrawOrder.h"

namespace engine {

// Shows the UI below it only inside its own rectangle (a scroll view's viewport,
// a progress bar's track): what lies outside is neither drawn nor hit by the pointer.
class RectMask2D : public Component {
public:
    RectMask2D() { SetDrawTag(static_cast<int>(DrawTag::Mask)); }

protected:
    bool RequiresRect() const override { return true; }
};

}  // namespace engine
