#pragma once

#include "engine/gfx/Color.h"

namespace app {

// The menu's colours, shared by its scene and its templates.
namespace menu {
inline constexpr engine::Color night = engine::Color::FromBytes(22, 27, 48);
inline constexpr engine::Color deep = engine::Color::FromBytes(34, 41, 74);
inline constexpr engine::Color card = engine::Color::FromBytes(250, 250, 253);
inline constexpr engine::Color ink = engine::Color::FromBytes(33, 37, 56);
inline constexpr engine::Color soft = engine::Color::FromBytes(120, 126, 150);
inline constexpr engine::Color track = engine::Color::FromBytes(226, 229, 238);
inline constexpr engine::Color fill = engine::Color::FromBytes(67, 160, 71);
inline constexpr engine::Color gold = engine::Color::FromBytes(255, 196, 54);
inline constexpr engine::Color play = engine::Color::FromBytes(255, 179, 0);
inline constexpr engine::Color accent = engine::Color::FromBytes(94, 112, 230);
inline constexpr engine::Color glass = engine::Color::FromBytes(255, 255, 255, 38);
inline constexpr engine::Color shade = engine::Color::FromBytes(8, 10, 20, 200);
}  // namespace menu

// Registers the menu's templates: "DirectoryButton" (a category or group card)
// and "Gallery".
void RegisterMenuTemplates();

}  // namespace app
