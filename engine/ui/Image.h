#pragma once

#include <memory>

#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;
class Material;

// A UI picture: a sprite tinted by color, drawn in the object's rectangle.
// Sliced images keep their sprite's borders (rounded panels); filled images show
// only fillAmount of the picture (progress bars, timers).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Sprite> sprite;
    // A shader and its parameters (pixelation, alpha mask); null draws plainly.
    std::shared_ptr<Material> material;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0 fills from the left (or bottom, or top for radial fills).
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Fit the sprite inside the rectangle keeping its shape.
    bool preserveAspect = false;

    Image() { SetDrawTag(static_cast<int>(DrawTag::Image)); }

    // Sizes the rectangle to the sprite: 100 canvas units per sprite world unit.
    void SetNativeSize();
};

}  // namespace engine
