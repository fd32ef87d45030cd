#pragma once
#include <string>

#include "engine/core/Vector.h"
#include "engine/gfx/Color.h"
#include "engine/ui/Text.h"

namespace engine {

class GameObject;
class Image;

// The three pieces every code-built screen starts from: the game's themed
// screens and the desktop ad cards both lay out with them.
namespace build {

// A rect child anchored and pivoted at one point of its parent.
GameObject* Element(GameObject* parent, const std::string& name, Vector2 point, Vector2 size);
// A rounded, sliced panel filling the object.
Image* Panel(GameObject* object, Color color, int radius);
// A text stretched over its parent.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, int fontSize, Color color,
            TextAnchor alignment, bool bold);

}  // namespace build
}  // namespace engine
