#pragma once

#include <memory>
#include <optional>

#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine {

class Texture2D;

// The four border widths of a sliced sprite, in texture pixels.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A part of a texture that images and sprite renderers draw: the pixel rectangle
// (bottom-left origin), the pivot as a fraction of that rectangle, how many pixels
// make one world unit, and the borders a sliced image keeps unstretched.
class Sprite {
public:
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    SpriteBorder border;
    // Set on code-drawn rounded panels: corner radius and frame width in texture
    // pixels. Their straight edges and middle are solid, so the renderer fills
    // those and copies only the corners, from a panel made at the screen's scale.
    struct Panel {
        int radius = 0;
        int outline = 0;
    };
    std::optional<Panel> panel;
    // Set on code-drawn circles (radius and ring width in texture pixels): a
    // screen that can draws them at its own resolution instead of scaling them.
    std::optional<Panel> circle;

    // A sprite over rect of texture. The pivot is a fraction of rect ((0, 0) is the
    // bottom-left corner, (0.5, 0.5) the centre).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          SpriteBorder border = {});
    // A sprite showing the whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

    // The size in world units (rect size / pixelsPerUnit).
    Vector2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

}  // namespace engine
