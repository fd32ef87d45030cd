#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

// One loaded scene: the root objects it owns. The survivors of scene loads live
// in a scene of their own called "DontDestroyOnLoad".
class Scene {
public:
    std::string name;
    int buildIndex = -1;
    std::vector<std::unique_ptr<GameObject>> roots;

    std::vector<GameObject*> GetRootGameObjects() const;
};

// Scenes are builder functions registered by the app in build order (index 0 is
// the start scene). LoadScene takes effect at the end of the frame: every object
// of the active scene is destroyed and the next scene is built; the survivors
// (DontDestroyOnLoad) keep their objects, children and components. Called outside
// any frame (start-up, a test setting up) it builds the scene at once.
class SceneManager {
public:
    using Builder = std::function<void()>;

    // Adds a scene at the next build index; returns that index.
    static int RegisterScene(std::string name, Builder build);
    static int sceneCountInBuildSettings();

    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // True when a load is waiting for the end of the frame.
    static bool IsLoadPending();

    static Scene& GetActiveScene();
    // The survivors' scene.
    static Scene& DontDestroyScene();

    // Raised after a scene is built and its objects are awake, with its build index.
    static inline Event<int> sceneLoaded;
};

}  // namespace engine
