/*
 * Wraps the engine's scene, sprite and template calls for the screens, and adds a delayed spawn
 * run as a coroutine and an orientation-free screen ratio.
 */
#include "content/CommonResources.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Resources.h"
#include "sound/MusicManager.h"

namespace Common {

void LoadScene(int index) { engine::SceneManager::LoadScene(index); }

std::shared_ptr<engine::Sprite> CreateSprite(const std::string& path) { return engine::Resources::LoadSprite(path); }

const engine::Template* CreateFromPrefab(const std::string& prefabName) {
    std::string path = std::string(engine::Templates::prefix) + prefabName;
    // Asking first turns a missing template into null without calling Load.
    if (!engine::Templates::Has(path)) return nullptr;
    return engine::Templates::Load(path);
}

// Strings come by value: the coroutine reads soundName after the wait, when the caller's may be
// gone.
engine::Routine SpawnResourcesObject(std::string path, float delay, std::string soundName, engine::GameObject* parent) {
    const engine::Template* original = engine::Templates::Load(path);
    engine::Ref<engine::GameObject> target(parent);
    co_await engine::WaitForSeconds(delay);
    if (!soundName.empty()) sound::MusicManager::Play(soundName, 0.6f);
    // The parent may have gone while the routine waited.
    if (original && target) engine::Object::Instantiate(original, target.get());
}

float CheckScreenRatio() {
    float w = static_cast<float>(engine::Screen::width);
    float h = static_cast<float>(engine::Screen::height);
    float shorter = std::min(w, h);
    // 1920 by 1080 and 1080 by 1920 both give about 1.78; a zero side gives 1 instead of a
    // division by zero.
    return shorter > 0 ? std::max(w, h) / shorter : 1.0f;
}

}  // namespace Common
