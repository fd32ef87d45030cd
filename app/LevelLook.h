#pragma once

#include <memory>
#include <string>

#include "content/ElementType.h"
#include "engine/gfx/Color.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
}

namespace app {

// The level's look in one place: colours and the small builders its scene and
// templates share (rounded panels, labels, icons).
namespace look {

inline constexpr engine::Color background = engine::Color::FromBytes(24, 30, 52);
inline constexpr engine::Color barButton = engine::Color::FromBytes(255, 255, 255, 34);
inline constexpr engine::Color pill = engine::Color::FromBytes(0, 0, 0, 80);
inline constexpr engine::Color gold = engine::Color::FromBytes(255, 205, 64);
inline constexpr engine::Color slot = engine::Color::FromBytes(246, 247, 252);
inline constexpr engine::Color ink = engine::Color::FromBytes(33, 37, 56);
inline constexpr engine::Color panel = engine::Color::FromBytes(250, 250, 253);
inline constexpr engine::Color dim = engine::Color::FromBytes(8, 10, 20, 170);
inline constexpr engine::Color reveal = engine::Color::FromBytes(67, 160, 71);
inline constexpr engine::Color remove = engine::Color::FromBytes(245, 124, 0);
inline constexpr engine::Color solve = engine::Color::FromBytes(30, 136, 229);

// A child UI object of size at a point of its parent (anchor = pivot = point).
engine::GameObject* Element(engine::GameObject* parent, const std::string& name, engine::Vector2 point,
                            engine::Vector2 size);
// A sliced rounded panel on object.
engine::Image* Panel(engine::GameObject* object, engine::Color color, int radius);
// A child label filling its parent.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                    engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    bool bold = true);
// An image of the resource picture, kept in shape.
engine::Image* Icon(engine::GameObject* object, const std::string& resource);
// A child label showing the interface text of key in the current language.
engine::Text* Wording(engine::GameObject* parent, const std::string& name, content::ElementType key, int fontSize,
                      engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                      bool upperCase = false);
// The scene's main canvas (tag "main_canvas") over a full-screen background of colour.
engine::GameObject* MainCanvas(engine::Color colour);

}  // namespace look

}  // namespace app
