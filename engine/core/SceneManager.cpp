/*
 * Keeps the list of scene builders and turns load requests into either an immediate build or a
 * pending index. The list, the pending index and both live scenes belong to World, so the
 * functions here hold no state of their own.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// The pointers are a snapshot that owns nothing: the scene keeps the objects, so a pointer is good
// only while its object lives.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& r : roots) out.push_back(r.get());
    return out;
}

int SceneManager::RegisterScene(std::string name, Builder build) {
    World& w = World::Get();
    w.scenes.push_back({std::move(name), std::move(build)});
    return static_cast<int>(w.scenes.size()) - 1;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(World::Get().scenes.size()); }

// A bad index is refused here, so a request already pending stays as it was.
void SceneManager::LoadScene(int buildIndex) {
    World& w = World::Get();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(w.scenes.size())) {
        Log::Error("Scene " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    // Outside a frame (start-up, tests) the scene is built at once.
    if (!w.inFrame) {
        w.ApplySceneLoad(buildIndex);
        return;
    }
    // One slot, not a queue: of several requests in a frame the last wins.
    w.pendingScene = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
    World& w = World::Get();
    for (std::size_t i = 0; i < w.scenes.size(); ++i)
        if (w.scenes[i].name == name) {
            // Names need not be unique; the scene registered first is taken.
            LoadScene(static_cast<int>(i));
            return;
        }
    Log::Error("Scene not in the build: " + std::string(name));
}

bool SceneManager::IsLoadPending() { return World::Get().pendingScene >= 0; }

Scene& SceneManager::GetActiveScene() { return World::Get().activeScene; }

Scene& SceneManager::DontDestroyScene() { return World::Get().survivors; }

}  // namespace engine
