/*
 * Assembles rect objects for screens made in code and hands back the new object or component for
 * further setup. The pieces can nest: an element fixes position and size, a panel goes on that
 * same object, and a label becomes its child.
 */
#include "engine/ui/UiBuilders.h"

#include "engine/core/GameObject.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/ui/Image.h"

namespace engine::build {

GameObject* Element(GameObject* parent, const std::string& name, Vector2 point, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.isRect = true;
    // Anchors and pivot share the point, so (1, 1) ties the object's top-right corner to its
    // parent's, and sizeDelta is the whole size.
    o->transform.SetAnchors(point);
    o->transform.pivot = point;
    o->transform.sizeDelta = size;
    return o;
}

Image* Panel(GameObject* object, Color color, int radius) {
    auto* image = object->AddComponent<Image>();
    image->sprite = ShapeSprites::RoundedPanel(radius);
    image->type = Image::Type::Sliced;
    image->color = color;
    return image;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int fontSize, Color color,
            TextAnchor alignment, bool bold) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.isRect = true;
    o->transform.Stretch();
    auto* label = o->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->bold = bold;
    return label;
}

}  // namespace engine::build
