#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/gfx/Color.h"
#include "engine/ui/DrawOrder.h"

namespace engine {

class Sprite;
class Material;

// A picture in world space (the task picture, planks' puffs): the sprite is drawn
// centred on the object's pivot at its pixels-per-unit size, scaled by the
// transform. World renderers are drawn before every canvas, by sortingOrder.
class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Material> material;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    SpriteRenderer() { SetDrawTag(static_cast<int>(DrawTag::Sprite)); }
};

}  // namespace engine
