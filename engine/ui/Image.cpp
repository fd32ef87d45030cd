#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/gfx/Sprite.h"

namespace engine {

void Image::SetNativeSize() {
    if (!sprite) return;
    Transform& t = transform();
    // Anchors at one point, so the size is sizeDelta alone.
    t.anchorMax = t.anchorMin;
    t.sizeDelta = sprite->WorldSize() * 100.0f;
}

}  // namespace engine
