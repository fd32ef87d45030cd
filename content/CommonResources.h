#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Sprite;
class Template;
}  // namespace engine

// Loading scenes, pictures and templates, shared by every screen.
namespace Common {

// Loads the scene with that build index in place of the open one (at the end of the frame).
void LoadScene(int index);
// A sprite of the whole picture at path (under the resource root, no extension),
// pivot at the centre; null when there is no such picture.
std::shared_ptr<engine::Sprite> CreateSprite(const std::string& path);
// The template "~PREFABS/<prefabName>" itself, or null when there is none.
const engine::Template* CreateFromPrefab(const std::string& prefabName);
// Waits delay seconds, plays soundName (if any) at volume 0.6, then builds the
// template at path as a child of parent.
engine::Routine SpawnResourcesObject(std::string path, float delay, std::string soundName, engine::GameObject* parent);
// The longer side of the screen over the shorter (1 for a square screen).
float CheckScreenRatio();

}  // namespace Common
