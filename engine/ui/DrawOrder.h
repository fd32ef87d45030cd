#pragma once

#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"

namespace engine {

class Button;
class Component;
class GameObject;
class Image;

// The shape of the innermost Mask above an item: its image and where it is drawn.
struct ShapeClip {
    const Image* image = nullptr;
    Matrix2D world;
    Vector2 rectMin;
    Vector2 rectSize;
};

// The drawTag() of the component types the drawing order looks at.
enum class DrawTag { None, Sprite, Image, Text, Particles, Canvas, Mask, Group, Button, ShapeMask, Layout };

// One thing to draw, in the order the screen shows it (later on top).
struct DrawItem {
    enum class Kind { Sprite, Image, Text, Particles };
    Kind kind;
    GameObject* object;
    Component* component;  // the SpriteRenderer, Image, Text or ParticleSystem
    int sortingOrder;      // of the canvas (UI) or of the renderer (world)
    bool inCanvas;
    int group;     // which canvas group (ordering key)
    int sequence;  // place in the hierarchy walk (ordering key)
    // The screen rectangle (device pixels, bottom-left origin) of the masks above
    // it, when there are any: nothing outside is shown or hit.
    bool clipped = false;
    Rect clip;
    // The picture of a closed popup fading out: drawn, never hit.
    bool lingering = false;
    // Worked out once on the walk down instead of by a climb to the root per item:
    // the object's LocalToWorld, RectMin and RectSize, the CanvasGroup alpha and
    // interactable of it and its parents, and the Button on the object (or null).
    Matrix2D world;
    Vector2 rectMin;
    Vector2 rectSize;
    float alpha = 1;
    bool interactable = true;
    Button* button = nullptr;
    // Below a Mask, also its image's shape (image null when there is none).
    ShapeClip shape;

    // Whether the screen point is inside the item's clip (always, unclipped).
    bool Shows(Vector2 screenPoint) const { return !clipped || clip.Contains(screenPoint); }
};

// The drawing order of the loaded scenes: world sprites and world particles first
// (by sortingOrder, then scene order), then each canvas group by sorting order
// (root canvases, and nested canvases that override sorting), each in hierarchy
// order. Only active objects with enabled components appear; those below a
// RectMask2D or a Mask carry its rectangle (and a Mask's shape); a cell of a layout
// group lying outside its mask by more than its own size is left out whole. The renderer draws
// this list; the event system hit-tests it from the end.
class DrawOrder {
public:
    // Replaces out's contents (keeps its capacity, so a steady frame does not allocate).
    static void Collect(std::vector<DrawItem>& out);
};

}  // namespace engine
