#pragma once

#include <memory>

namespace engine {

class Sprite;

// Sprites drawn in code, so buttons, panels, popups and dots need no hand-drawn
// art: white antialiased shapes that images tint with their colour. Each shape is
// made once per size and shared afterwards.
class ShapeSprites {
public:
    // A rounded rectangle for sliced images: corners of the radius (texture pixels,
    // one canvas unit each on a default canvas) kept, the middle stretched. With an
    // outline above 0 only a frame that many pixels wide is drawn.
    static std::shared_ptr<Sprite> RoundedPanel(int radius, int outline = 0);
    // A filled disc (or a ring with an outline above 0) of the radius, 2 * radius wide.
    static std::shared_ptr<Sprite> Circle(int radius, int outline = 0);
    // A rounded rectangle of a fixed size, for simple (unsliced) images and world sprites.
    static std::shared_ptr<Sprite> RoundedRect(int width, int height, int radius);
    // Forgets the shared shapes (tests, a new run).
    static void Clear();
};

}  // namespace engine
